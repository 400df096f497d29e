// What saving the profile costs the frame that asks for it: written there and then (the pause
// and quit saves, which must be on the disk before the call returns), or handed to the save
// writer's thread (the payout, advert and purchase saves during play). The data folder is a
// fresh folder in the system's temporary directory, on whatever disk that is.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/FileWriter.h"
#include "profile/Data.h"
#include "profile/SaveSystem.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// A scratch data folder and a profile that has not loaded itself (its object is switched off).
struct Bench {
    Bench() {
        std::string pattern = (fs::temp_directory_path() / "mazerace-save-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "save_bench: cannot make a temporary folder\n");
            std::exit(1);
        }
        folder = pattern;
        platform::DataFolder::SetOverride(folder);
        platform::SceneObject& o = platform::SceneObject::Create("Data");
        o.SetActive(false);
        data = &o.AddComponent<game::Data>();
        data->Money = 1234;
        data->UnlockedCharacters = {true, true, false, false};
    }
    ~Bench() {
        game::SaveSystem::WaitForSaves();
        platform::DataFolder::SetOverride({});
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    platform::Engine engine;
    fs::path folder;
    game::Data* data = nullptr;
};

void Report(benchmark::State& state, std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    state.counters["meanMs"] = ms.empty() ? 0 : sum / static_cast<double>(ms.size());
    state.counters["p99Ms"] = ms.empty() ? 0 : ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["maxMs"] = ms.empty() ? 0 : ms.back();
}

/// Times `save` as the asking frame pays for it, then (untimed) waits for the disk, so that each
/// save finds the writer idle, as the rare saves of play do.
template <class Save>
void TimeSaves(benchmark::State& state, Save save) {
    Bench b;
    std::vector<double> ms;
    for (auto _ : state) {
        ++b.data->Money;
        const auto start = Clock::now();
        save(*b.data);
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(took);
        ms.push_back(took * 1e3);
        game::SaveSystem::WaitForSaves();
    }
    Report(state, ms);
}

void BM_SaveOnTheFrame(benchmark::State& state) {
    TimeSaves(state, [](const game::Data& d) {
        benchmark::DoNotOptimize(game::SaveSystem::SavePlayer(d, "bench"));
    });
}

/// The frame's end that reports the save comes later, in another frame.
void BM_SaveOffTheFrame(benchmark::State& state) {
    TimeSaves(state, [](const game::Data& d) {
        game::SaveSystem::SavePlayerInBackground(d, "bench");
    });
}

}  // namespace

BENCHMARK(BM_SaveOnTheFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_SaveOffTheFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
