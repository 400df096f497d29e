// The path-finding package at the game's scale, with real colliders: scanning a maze, a trap's
// graph update, and an agent's path request between world points.
//
// The maze is the shared grid workload turned into a world: every blocked node becomes a static
// box of one node (half a unit, a quarter of a 2-unit cell), and the graph is scanned back from
// those boxes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/Platform.h"
#include "platform/pathfinding/AstarPath.h"
#include "platform/pathfinding/GridFile.h"
#include "platform/physics/BoxCollider2D.h"

namespace {

using namespace platform;
using namespace platform::pathfinding;

constexpr float kNodeSize = 0.5f;
constexpr int kWallLayer = 8;

struct MazeWorld {
    Engine engine;
    GridFile file;
    AstarPath* astar = nullptr;
    GridGraph* grid = nullptr;

    MazeWorld() {
        file = GridFile::Load(std::filesystem::path(MAZERACE_SHARED_DIR) / "bench/grid-24.json");
        astar = &SceneObject::Create("A*").AddComponent<AstarPath>();
        grid = &astar->AddGraph<GridGraph>();
        grid->SetDimensions(file.width, file.height, kNodeSize);
        grid->obstacleLayerMask = 1u << kWallLayer;
        grid->collisionDiameter = 0.9f;
        for (int y = 0; y < file.height; ++y)
            for (int x = 0; x < file.width; ++x) {
                if (file.blocked[y][x] != '1') continue;
                auto& wall = SceneObject::Create("wall");
                wall.layer = kWallLayer;
                wall.transform().SetPosition(grid->NodePosition({x, y}));
                wall.AddComponent<BoxCollider2D>().SetSize({kNodeSize, kNodeSize});
            }
        astar->Scan();
    }
    Vec2 World(GridPoint p) const { return grid->NodePosition(p); }
};

/// The shared world, built on first use; null (with the reason on stderr) when the grid file
/// cannot be read.
MazeWorld* World() {
    static std::unique_ptr<MazeWorld> world;
    static bool tried = false;
    if (!tried) {
        tried = true;
        try {
            world = std::make_unique<MazeWorld>();
        } catch (const GridFileError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return nullptr;
        }
        if (world->grid->WalkableCount() != 6913) {
            std::fprintf(stderr, "scanned maze does not match its file\n");
            std::abort();
        }
    }
    return world.get();
}

void BM_ScanMaze(benchmark::State& state) {
    if (!World()) return state.SkipWithError("no grid file");
    MazeWorld& w = *World();
    for (auto _ : state) w.astar->Scan();
    state.counters["nodes"] = w.grid->nodeCount();
}
BENCHMARK(BM_ScanMaze)->Unit(benchmark::kMillisecond);

/// Saw-sized obstacles sweeping along rows, each asking for an update over its bounds after
/// every move, then the end-of-frame flush: what moving traps cost per frame.
void BM_TrapUpdatesPerFrame(benchmark::State& state) {
    if (!World()) return state.SkipWithError("no grid file");
    MazeWorld& w = *World();
    const int traps = static_cast<int>(state.range(0));
    std::vector<BoxCollider2D*> boxes;
    for (int i = 0; i < traps; ++i) {
        auto& saw = SceneObject::Create("saw");
        saw.layer = kWallLayer;
        boxes.push_back(&saw.AddComponent<BoxCollider2D>());
    }
    float x = -20.f;
    for (auto _ : state) {
        x = x > 20.f ? -20.f : x + 0.07f;
        for (int i = 0; i < traps; ++i) {
            boxes[i]->transform().SetPosition(Vec3(x, 4.3f * i - 8.f, 0.f));
            w.astar->UpdateGraphs(boxes[i]->bounds());
        }
        w.astar->FlushGraphUpdates();
    }
    for (auto* b : boxes) Destroy(b->sceneObject());
    w.engine.Step(1.0 / 30);
    w.astar->Scan();
}
BENCHMARK(BM_TrapUpdatesPerFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

/// An agent's request: snap both ends, search, build the corner list.
void BM_AgentPathRequest(benchmark::State& state) {
    if (!World()) return state.SkipWithError("no grid file");
    MazeWorld& w = *World();
    Path path;
    size_t i = 0;
    long found = 0;
    for (auto _ : state) {
        const auto& q = w.file.queries[i++ % w.file.queries.size()];
        found += w.astar->SearchPath(w.World(q.start), w.World(q.goal), path);
    }
    if (found != static_cast<long>(state.iterations())) state.SkipWithError("a path was missed");
}
BENCHMARK(BM_AgentPathRequest)->Unit(benchmark::kMicrosecond);

/// The same requests while a parked trap holds nodes blocked: each search first rechecks what
/// earlier updates blocked, which should cost nothing while no obstacle moved.
void BM_AgentPathRequestWhileTrapBlocks(benchmark::State& state) {
    if (!World()) return state.SkipWithError("no grid file");
    MazeWorld& w = *World();
    auto& saw = SceneObject::Create("saw");
    saw.layer = kWallLayer;
    auto& box = saw.AddComponent<BoxCollider2D>();
    box.SetSize({1.5f, 1.5f});
    const Vec2 at = w.World({40, 40});
    saw.transform().SetPosition(Vec3(at.x, at.y, 0.f));
    w.astar->UpdateGraphs(box.bounds());
    w.astar->FlushGraphUpdates();
    const int blocked = w.grid->ChangedNodeCount();
    Path path;
    size_t i = 0;
    for (auto _ : state) {
        const auto& q = w.file.queries[i++ % w.file.queries.size()];
        benchmark::DoNotOptimize(w.astar->SearchPath(w.World(q.start), w.World(q.goal), path));
    }
    state.counters["blockedNodes"] = blocked;
    Destroy(saw);
    w.engine.Step(1.0 / 30);
    w.astar->Scan();
}
BENCHMARK(BM_AgentPathRequestWhileTrapBlocks)->Unit(benchmark::kMicrosecond);

}  // namespace
