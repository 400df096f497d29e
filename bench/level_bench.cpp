// A round's level: loading it at difficulty 4, frame by frame, and every saw of its maze
// running at once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "content/LevelContent.h"
#include "content/RoundSetup.h"
#include "content/Scenes.h"
#include "maze/MazeActivator.h"
#include "maze/Saw.h"
#include "platform/Platform.h"
#include "platform/SceneManager.h"

namespace {

constexpr double kDt = 1.0 / 30.0;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

/// This thread's processor time in milliseconds: steadier than the wall clock on a busy machine.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

struct Round {
    std::unique_ptr<platform::Engine> engine = std::make_unique<platform::Engine>();
    game::Level level;
    bool ready = false;

    explicit Round(int difficulty) {
        platform::Random::InitState(2024);
        level = game::BuildLevel(difficulty);
        level.activator->MazeActivationFinished.AddListener([this] { ready = true; });
        // No roster here: the players count as loaded from the start, so that readiness
        // waits for the maze alone.
        level.activator->PlayerLoaded();
    }
};

/// From StartLevel to MazeActivationFinished at 30 frames a second: the frames it takes and
/// the dearest of them (the one in which every cell settles included). LEVEL_BENCH_FRAMES=1
/// lists every frame's milliseconds on stderr.
void BM_LevelLoadsAtDifficulty4(benchmark::State& state) {
    long frames = 0, worstAt = 0;
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto round = std::make_unique<Round>(4);
        state.ResumeTiming();
        auto t0 = Clock::now();
        game::StartLevel(round->level);
        worst = Ms(t0, Clock::now());
        worstAt = frames = 0;
        while (!round->ready && frames < 10000) {
            t0 = Clock::now();
            round->engine->Step(kDt);
            const double ms = Ms(t0, Clock::now());
            ++frames;
            if (std::getenv("LEVEL_BENCH_FRAMES")) std::fprintf(stderr, "%ld %.3f\n", frames, ms);
            if (ms > worst) {
                worst = ms;
                worstAt = frames;
            }
        }
        state.PauseTiming();
        round.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["gameSeconds"] = static_cast<double>(frames) * kDt;
    state.counters["worstFrameMs"] = worst;
    state.counters["worstFrame"] = static_cast<double>(worstAt);
}
BENCHMARK(BM_LevelLoadsAtDifficulty4)->Unit(benchmark::kMillisecond)->Iterations(5);

/// A fresh engine on the main menu, its next round set to difficulty 4 with a fixed seed.
std::unique_ptr<platform::Engine> EngineOnTheMenu() {
    auto engine = std::make_unique<platform::Engine>();
    platform::Random::InitState(2024);
    game::TheRoundSetup() = game::RoundSetup{};
    game::TheRoundSetup().difficulty = 4;
    game::RegisterScenes();
    platform::SceneManager::LoadSceneImmediately(game::kMainMenuScene);
    return engine;
}

/// The whole game scene at difficulty 4 as the program loads it from the main menu: the frame
/// that builds the scene, then every frame until the level is ready (player, bots, coins, view
/// cone and lights included). LEVEL_BENCH_FRAMES=1 lists every frame on stderr: its number, its
/// milliseconds, its start on the steady clock in seconds (to line it up with a profile) and
/// the processor milliseconds it took.
void BM_GameSceneLoadsAtDifficulty4(benchmark::State& state) {
    long frames = 0, worstAt = 0;
    double worst = 0, total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = EngineOnTheMenu();
        state.ResumeTiming();
        auto t0 = Clock::now();
        platform::SceneManager::LoadSceneImmediately(game::kGameScene);
        worst = total = Ms(t0, Clock::now());
        if (std::getenv("LEVEL_BENCH_FRAMES")) std::fprintf(stderr, "0 %.3f\n", worst);
        worstAt = frames = 0;
        bool ready = false;
        if (auto* activator = platform::FindObjectOfType<game::MazeActivator>())
            activator->MazeActivationFinished.AddListener([&ready] { ready = true; });
        while (!ready && frames < 10000) {
            t0 = Clock::now();
            const double cpu0 = CpuMs();
            engine->Step(kDt);
            const double ms = Ms(t0, Clock::now());
            const double cpu = CpuMs() - cpu0;
            total += ms;
            ++frames;
            if (std::getenv("LEVEL_BENCH_FRAMES"))
                std::fprintf(stderr, "%ld %.3f %.6f %.3f\n", frames, ms,
                             std::chrono::duration<double>(t0.time_since_epoch()).count(), cpu);
            if (ms > worst) {
                worst = ms;
                worstAt = frames;
            }
        }
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["meanFrameMs"] = total / static_cast<double>(std::max(frames, 1L));
    state.counters["worstFrameMs"] = worst;
    state.counters["worstFrame"] = static_cast<double>(worstAt);
}
BENCHMARK(BM_GameSceneLoadsAtDifficulty4)->Unit(benchmark::kMillisecond)->Iterations(5);

/// The frame that leaves a round at difficulty 4 for the results, ten seconds after the level
/// is ready (bots out, traps running): the whole game scene comes down in it. Then the dearest
/// of the results screen's first second of frames, in which the scene's memory goes back.
void BM_GameSceneUnloadsAtDifficulty4(benchmark::State& state) {
    std::vector<double> leaving, after;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = EngineOnTheMenu();
        platform::SceneManager::LoadSceneImmediately(game::kGameScene);
        bool ready = false;
        if (auto* activator = platform::FindObjectOfType<game::MazeActivator>())
            activator->MazeActivationFinished.AddListener([&ready] { ready = true; });
        for (int f = 0; !ready && f < 10000; ++f) engine->Step(kDt);
        for (int f = 0; f < 300; ++f) engine->Step(kDt);
        platform::SceneManager::LoadScene(game::kResultsScene);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        engine->Step(kDt);
        leaving.push_back(Ms(t0, Clock::now()));
        state.PauseTiming();
        double worstAfter = 0;
        for (int f = 0; f < 30; ++f) {
            const auto t1 = Clock::now();
            engine->Step(kDt);
            worstAfter = std::max(worstAfter, Ms(t1, Clock::now()));
        }
        after.push_back(worstAfter);
        engine.reset();
        state.ResumeTiming();
    }
    std::sort(leaving.begin(), leaving.end());
    state.counters["medianLeaveMs"] = leaving[leaving.size() / 2];
    state.counters["worstLeaveMs"] = leaving.back();
    std::sort(after.begin(), after.end());
    state.counters["medianAfterMs"] = after[after.size() / 2];
    state.counters["worstAfterMs"] = after.back();
}
BENCHMARK(BM_GameSceneUnloadsAtDifficulty4)->Unit(benchmark::kMillisecond)->Iterations(9);

/// A ready 24 x 24 level with its grid scanned: the mean frame with every saw running against
/// the same frames with none, over the run phase.
void BM_EverySawRunningAtOnce(benchmark::State& state) {
    double idle = 0, running = 0;
    size_t saws = 0;
    constexpr int kFrames = 60;
    for (auto _ : state) {
        state.PauseTiming();
        Round round(4);
        game::StartLevel(round.level);
        while (!round.ready) round.engine->Step(kDt);
        round.level.astar->Scan();
        round.engine->StepFrames(5, kDt);
        std::vector<game::Saw*> all = platform::FindObjectsOfType<game::Saw>();
        saws = all.size();
        state.ResumeTiming();

        auto t0 = Clock::now();
        round.engine->StepFrames(kFrames, kDt);
        idle = Ms(t0, Clock::now()) / kFrames;
        for (auto* saw : all) saw->Trap();
        round.engine->StepFrames(20, kDt);  // out of their walls: running
        t0 = Clock::now();
        round.engine->StepFrames(kFrames, kDt);
        running = Ms(t0, Clock::now()) / kFrames;
    }
    state.counters["saws"] = static_cast<double>(saws);
    state.counters["idleFrameMs"] = idle;
    state.counters["sawFrameMs"] = running;
    state.counters["sawCostMs"] = running - idle;
}
BENCHMARK(BM_EverySawRunningAtOnce)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
