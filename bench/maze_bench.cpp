// Building a maze with every cell object: back to back, and paced over frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <memory>

#include "AllocationCounter.h"
#include "content/MazeContent.h"
#include "maze/MazeGenerator.h"
#include "platform/Platform.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

constexpr double kDt = 1.0 / 30.0;

struct World {
    std::unique_ptr<platform::Engine> engine = std::make_unique<platform::Engine>();
    game::MazeGenerator* generator = nullptr;
    bool finished = false;

    explicit World(const platform::ContentFile& content) {
        platform::Random::InitState(2024);
        auto& obj = platform::SceneObject::Create("MazeGenerator");
        generator = &obj.AddComponent<game::MazeGenerator>();
        game::ConfigureMazeGenerator(*generator, content);
        generator->MazeGenerationFinished.AddListener([this] { finished = true; });
    }
};

/// The pacing collapsed: the layout never pauses (CellsPerCall above any row count) and the
/// carve's frames follow each other taking no time, so nothing else (no physics step) runs
/// between its steps. Times GenerateMaze up to the end of the frame in which every cell has
/// settled and its destroyed trap objects are gone, then one push of every collider into the
/// physics simulation.
void BM_BuildMazeBackToBack(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const auto content = platform::ContentFile::Load("maze");
    long frames = 0, allocations = 0;
    double syncMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>(content);
        world->generator->CellsPerCall = INT_MAX;
        const long allocationsBefore = bench::Allocations();
        state.ResumeTiming();
        world->generator->GenerateMaze(side, side);
        frames = 0;
        while (!world->finished) {
            world->engine->Step(0);
            ++frames;
        }
        const auto t0 = std::chrono::steady_clock::now();
        platform::Physics2D::SyncTransforms();
        syncMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count();
        allocations = bench::Allocations() - allocationsBefore;
        state.PauseTiming();
        world.reset();  // tearing the scene down is not building it
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["collidersMs"] = syncMs;
    state.counters["allocsPerCell"] = static_cast<double>(allocations) / (side * side);
    state.SetLabel(std::to_string(side) + " x " + std::to_string(side));
}

/// The pacing as shipped (CellsPerCall from maze.json, ten carve steps a frame) at 30 frames a
/// second, physics steps included: the dearest single frame of a generation, the last one
/// (every cell settles) included.
void BM_PacedGenerationWorstFrame(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const auto content = platform::ContentFile::Load("maze");
    double worst = 0, last = 0, first = 0;
    long frames = 0, worstAt = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>(content);
        state.ResumeTiming();
        auto t0 = Clock::now();
        world->generator->GenerateMaze(side, side);  // its first step runs at once
        first = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        worst = std::max(worst, first);
        frames = 0;
        while (!world->finished) {
            t0 = Clock::now();
            world->engine->Step(kDt);
            last = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            ++frames;
            if (last > worst) {
                worst = last;
                worstAt = frames;
            }
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["worstFrameMs"] = worst;
    state.counters["lastFrameMs"] = last;
    state.counters["startMs"] = first;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["worstFrame"] = static_cast<double>(worstAt);
    state.SetLabel(std::to_string(side) + " x " + std::to_string(side) + ", paced");
}

/// One physics step of a finished maze in which nothing moves: walls, cell zones and coins
/// only. Its cost should hardly grow with the maze.
void BM_IdleMazePhysicsStep(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    World world(platform::ContentFile::Load("maze"));
    world.generator->CellsPerCall = INT_MAX;
    world.generator->GenerateMaze(side, side);
    while (!world.finished) world.engine->Step(0);
    world.engine->StepFrames(5, kDt);
    auto& physics = platform::PhysicsWorld::Get();
    for (auto _ : state) physics.PhysicsWorldStep(0.02f);
    state.counters["colliders"] = physics.stats().colliders;
    state.counters["bodies"] = physics.stats().bodies;
    state.SetLabel(std::to_string(side) + " x " + std::to_string(side));
}

}  // namespace

BENCHMARK(BM_BuildMazeBackToBack)->Arg(24)->Arg(96)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleMazePhysicsStep)
    ->Arg(24)
    ->Arg(48)
    ->Arg(96)
    ->Arg(128)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PacedGenerationWorstFrame)->Arg(24)->Unit(benchmark::kMillisecond);
