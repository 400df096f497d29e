// Whole rounds as `--simulate` plays them: the main menu, a round at difficulty 4 with the
// full roster of bots steered through by the autopilot, the results, the main menu again.
// Reports simulated frames per real second, how many times faster than real time the round
// runs (the engine alone, and with the autopilot), the mean, 99th percentile and worst frame of the
// game scene, and where its time went (the engine's frame profile: physics, each component type's
// hooks, path searches).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/Autopilot.h"
#include "content/RoundSetup.h"
#include "content/Scenes.h"
#include "content/SoundContent.h"
#include "platform/Platform.h"
#include "platform/Screen.h"
#include "platform/audio/Audio.h"
#include "platform/storage/DataFolder.h"
#include "platform/tools/FrameProfile.h"
#include "profile/Settings.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct RoundTimes {
    std::vector<double> gameFrames;  // milliseconds per frame in the game scene
    int frames = 0;                  // every frame of the round, menus included
    double seconds = 0;              // real time the engine took for them all
    double pilotSeconds = 0;         // real time the autopilot took reading and tapping
};

RoundTimes PlayRound(uint64_t seed, int difficulty, const fs::path& data) {
    fs::remove_all(data);
    platform::DataFolder::SetOverride(data);
    platform::Engine engine;
    game::LoadSounds();
    platform::Audio::SetMuted(true);
    platform::Audio::Open(true);
    game::LoadSettings();
    auto& setup = game::TheRoundSetup();
    setup = {};
    setup.difficulty = difficulty;
    setup.startRoundAtLaunch = true;
    setup.quitWhenMenuReturns = true;
    platform::Screen::SetSize(540, 960);
    platform::Random::InitState(seed);
    game::RegisterScenes();
    platform::SceneManager::LoadSceneImmediately(0);
    app::Autopilot pilot({});
    RoundTimes out;
    for (; !engine.quitRequested() && out.frames < 30 * 60 * 20; ++out.frames) {
        const auto before = Clock::now();
        pilot.BeforeFrame();
        const bool inGame =
            platform::SceneManager::GetActiveScene().buildIndex() == game::kGameScene;
        const auto start = Clock::now();
        engine.Step(1.0 / 30.0);
        const auto end = Clock::now();
        out.pilotSeconds += std::chrono::duration<double>(start - before).count();
        out.seconds += std::chrono::duration<double>(end - start).count();
        if (inGame)
            out.gameFrames.push_back(
                std::chrono::duration<double, std::milli>(end - start).count());
    }
    platform::Audio::Close();
    return out;
}

/// A data folder of this run's own: two runs at once (two checkouts) must not share one.
fs::path ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "mazerace-round-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "round_bench: cannot make a temporary folder\n");
        std::exit(1);
    }
    return pattern;
}

void BM_WholeRound(benchmark::State& state) {
    const int difficulty = static_cast<int>(state.range(0));
    const fs::path data = ScratchFolder() / "data";
    std::vector<double> frames;
    int allFrames = 0;
    double realSeconds = 0, pilotSeconds = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        RoundTimes t = PlayRound(seed++, difficulty, data);
        frames.insert(frames.end(), t.gameFrames.begin(), t.gameFrames.end());
        allFrames += t.frames;
        realSeconds += t.seconds;
        pilotSeconds += t.pilotSeconds;
    }
    fs::remove_all(data.parent_path());
    std::sort(frames.begin(), frames.end());
    double sum = 0;
    for (double f : frames) sum += f;
    const size_t n = frames.size();
    // The game's own speed, and with the autopilot's reading of the scene added (a thumb costs
    // nothing).
    state.counters["simFps"] = allFrames / realSeconds;
    state.counters["xRealTime"] = allFrames / 30.0 / realSeconds;
    state.counters["xRealTimeWithPilot"] = allFrames / 30.0 / (realSeconds + pilotSeconds);
    state.counters["meanMs"] = n ? sum / static_cast<double>(n) : 0;
    state.counters["p99Ms"] = n ? frames[std::min(n - 1, n * 99 / 100)] : 0;
    state.counters["maxMs"] = n ? frames.back() : 0;
    state.counters["gameFrames"] = static_cast<double>(n);
}

/// The same rounds with the engine's frame profile on, printed by bucket: the timing points
/// cost a little, so these rounds are not the ones the speed figures come from.
void BM_WholeRoundProfile(benchmark::State& state) {
    const int difficulty = static_cast<int>(state.range(0));
    const fs::path data = ScratchFolder() / "data";
    platform::FrameProfile::Reset();
    platform::FrameProfile::SetEnabled(true);
    int frames = 0;
    uint64_t seed = 1;
    for (auto _ : state)
        frames += static_cast<int>(PlayRound(seed++, difficulty, data).gameFrames.size());
    platform::FrameProfile::SetEnabled(false);
    fs::remove_all(data.parent_path());
    std::vector<std::pair<double, std::string>> buckets;
    for (const auto& [name, seconds] : platform::FrameProfile::Totals())
        buckets.push_back({seconds, name});
    std::sort(buckets.rbegin(), buckets.rend());
    std::printf("where a game-scene frame's time goes (%d frames, us per frame):\n", frames);
    for (size_t i = 0; i < buckets.size() && i < 25; ++i)
        std::printf("  %9.1f  %s\n", 1e6 * buckets[i].first / std::max(frames, 1),
                    buckets[i].second.c_str());
}

}  // namespace

BENCHMARK(BM_WholeRound)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WholeRoundProfile)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);
