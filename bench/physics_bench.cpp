// Physics at the largest maze: world steps with a crowd of characters, and the per-step queries
// (vision rays, trap probes, coin claims), with heap allocations counted per call.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "AllocationCounter.h"
#include "platform/Platform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayFan.h"
#include "platform/physics/Rigidbody2D.h"

using namespace platform;

namespace {

constexpr int kCells = 24;  // difficulty 4
constexpr float kCell = 2;
// These are layer indices, not masks. The queries turn them into bits with 1u << layer, so each
// must stay below 32 and differ from the others.
constexpr int kWalls = 8, kBots = 10, kCoins = 11, kInside = 12, kZone = 13;

/// Pushes its character towards a drifting target, as steering does every step.
class Wander : public Component {
public:
    // Needs a Rigidbody2D on the same object, because the pointer is used unchecked; BuildMaze
    // adds the body before this component. The clock gains a fixed 0.02 per call, matching the
    // 0.02 s steps the benchmarks run. The push direction traces a slow curve, since y turns 1.3
    // times as fast as x, and scaling velocity by 0.95 each step keeps the speed from building up.
    void PhysicsStep() override {
        auto* rb = GetComponent<Rigidbody2D>();
        t_ += 0.02f;
        Vec2 d{std::cos(t_ + phase_), std::sin(1.3f * t_ + phase_)};
        rb->AddForce(d * 3.f);
        rb->SetVelocity(rb->velocity() * 0.95f);
    }
    // Set to the bot's index by BuildMaze, so the bots push in different directions at the same
    // moment.
    float phase_ = 0;

private:
    float t_ = 0;
};

// Centres the maze on the origin: x = 0 gives 2 * (0.5 - 12) = -23 and x = 23 gives 23. kCells / 2
// is an integer division, so an odd kCells would shift the maze by half a cell.
Vec2 CellCentre(int x, int y) {
    return {kCell * (x + 0.5f - kCells / 2), kCell * (y + 0.5f - kCells / 2)};
}

void Wall(Vec2 at, Vec2 size) {
    auto& o = SceneObject::Create("Wall");
    o.layer = kWalls;
    o.transform().SetLocalPosition(at);
    o.AddComponent<BoxCollider2D>().SetSize(size);
}

/// A grid maze: every cell with its inside zone, walls on most cell sides, coins, the zone and
/// 27 bots with the player.
void BuildMaze() {
    for (int x = 0; x < kCells; ++x)
        for (int y = 0; y < kCells; ++y) {
            Vec2 c = CellCentre(x, y);
            auto& inside = SceneObject::Create("Inside");
            inside.layer = kInside;
            inside.transform().SetLocalPosition(c);
            auto& box = inside.AddComponent<BoxCollider2D>();
            // 1.8 across reaches 0.9 from the centre, exactly to the near face of a 0.2 thick wall
            // centred 1 away.
            box.SetSize({1.8f, 1.8f});
            box.SetTrigger(true);
            // Each cell places only its right and upper wall, so no shared side gets two boxes,
            // and the maze's left and bottom edges stay open. The arithmetic stands in for
            // randomness and gives the same maze every run: the right wall is missing where x + y
            // divides by 4, the upper one where it divides by 3. The length of 2.2 carries walls
            // past the cell corners so that they overlap there.
            if ((x * 7 + y * 3) % 4 != 0) Wall(c + Vec2{1, 0}, {0.2f, 2.2f});
            if ((x * 5 + y * 11) % 3 != 0) Wall(c + Vec2{0, 1}, {2.2f, 0.2f});
            if ((x + y * 13) % 9 == 0) {
                auto& coin = SceneObject::Create("Coin");
                coin.layer = kCoins;
                coin.transform().SetLocalPosition(c);
                auto& circle = coin.AddComponent<CircleCollider2D>();
                circle.SetRadius(0.15f);
                circle.SetTrigger(true);
            }
        }
    auto& zone = SceneObject::Create("Zone");
    zone.layer = kZone;
    // The box takes its extent from the transform's scale, 48 units a side, instead of from
    // SetSize.
    zone.transform().SetLocalScale({kCell * kCells, kCell * kCells, 1});
    auto& zoneBox = zone.AddComponent<BoxCollider2D>();
    zoneBox.SetTrigger(true);
    for (int i = 0; i < 28; ++i) {
        auto& bot = SceneObject::Create("Bot");
        bot.layer = kBots;
        // Both coordinates repeat after 24 bots, so bots 24 to 27 start on the cells of bots 0 to
        // 3 and differ from them only in phase.
        bot.transform().SetLocalPosition(CellCentre(i % kCells, (i * 7) % kCells));
        auto& rb = bot.AddComponent<Rigidbody2D>();
        rb.SetFreezeRotation(true);
        bot.AddComponent<CircleCollider2D>().SetRadius(0.25f);
        bot.AddComponent<Wander>().phase_ = static_cast<float>(i);
    }
}

void BM_WorldStep(benchmark::State& state) {
    Engine engine;
    BuildMaze();
    // Fifty untimed steps, one simulated second, so that timing starts with the bots already
    // moving.
    engine.StepFrames(50, 0.02);
    long allocs = 0;
    for (auto _ : state) {
        long before = bench::Allocations();
        engine.Step(0.02);  // one physics step and one frame of an otherwise idle engine
        allocs += bench::Allocations() - before;
    }
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    state.counters["bodies"] = PhysicsWorld::Get().stats().bodies;
}
BENCHMARK(BM_WorldStep)->Unit(benchmark::kMicrosecond);

void BM_SyncTransformsIdle(benchmark::State& state) {
    // The per-step search for transform changes when nothing has moved.
    Engine engine;
    BuildMaze();
    engine.StepFrames(5, 0.02);
    // The engine is not stepped inside the loop, so Wander pushes nothing and no transform changes
    // between calls.
    for (auto _ : state) Physics2D::SyncTransforms();
}
BENCHMARK(BM_SyncTransformsIdle)->Unit(benchmark::kMicrosecond);

// Runs query(i) with a rising index, from which each caller derives its position or angle. The
// timed loop starts again at 0, so its first 100 calls repeat the warm-up. Reading the allocation
// counter happens inside the timed body and adds slightly to every figure.
template <class Query>
void RunQuery(benchmark::State& state, Query&& query) {
    Engine engine;
    BuildMaze();
    engine.StepFrames(5, 0.02);
    for (int i = 0; i < 100; ++i) query(i);  // warm-up
    long allocs = 0, calls = 0;
    int i = 0;
    for (auto _ : state) {
        long before = bench::Allocations();
        query(i++);
        allocs += bench::Allocations() - before;
        ++calls;
    }
    state.counters["allocs_per_call"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}

void BM_VisionRay(benchmark::State& state) {
    // Inside and Zone are left out because their boxes cover the start points.
    const uint32_t mask = (1u << kWalls) | (1u << kBots) | (1u << kCoins);
    RunQuery(state, [&](int i) {
        Vec2 from = CellCentre(i % kCells, (i / kCells) % kCells);
        // 37 shares no factor with 360, so the rays pass through all 360 whole degrees before one
        // repeats. Call 30 starts in cell (6, 1) and points 30 degrees from up.
        Vec2 dir = mathf::Rotate({0, 1}, static_cast<float>(i * 37 % 360));
        benchmark::DoNotOptimize(Physics2D::Raycast(from, dir, 1, mask));
    });
}
BENCHMARK(BM_VisionRay);

void BM_ViewConeRay(benchmark::State& state) {
    RunQuery(state, [&](int i) {
        Vec2 dir = mathf::Rotate({0, 1}, static_cast<float>(i % 360));
        benchmark::DoNotOptimize(Physics2D::Raycast(CellCentre(12, 12), dir, 6, 1u << kWalls));
    });
}
BENCHMARK(BM_ViewConeRay);

/// The view cone's sweep through a fan: one aim at a cell centre, then 181 rays 2 degrees apart
/// (compare 181 x BM_ViewConeRay).
void BM_ViewConeFan(benchmark::State& state) {
    Engine engine;
    BuildMaze();
    engine.StepFrames(5, 0.02);
    RayFan fan;
    RayHit hit;
    auto sweep = [&](int i) {
        const Vec2 from = CellCentre(i % kCells, (i / kCells) % kCells) + Vec2{0.3f, -0.2f};
        // Aim fixes the origin, range and mask for the casts that follow, which pass only a
        // direction. It must run again whenever the origin moves.
        fan.Aim(from, 6, 1u << kWalls);
        // Both ends are included: the last ray, at 360 degrees, repeats the first.
        for (int k = 0; k <= 180; ++k) {
            fan.Cast(mathf::Rotate({0, 1}, 2.f * k), hit);
            benchmark::DoNotOptimize(hit.distance);
        }
    };
    for (int i = 0; i < kCells * kCells; ++i) sweep(i);  // storage grown everywhere once
    long allocs = 0;
    int i = 0;
    for (auto _ : state) {
        long before = bench::Allocations();
        sweep(i++);
        allocs += bench::Allocations() - before;
    }
    state.counters["allocs_per_fan"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    state.counters["gathered"] = fan.gathered();
}
BENCHMARK(BM_ViewConeFan)->Unit(benchmark::kMicrosecond);

void BM_TrapProbeOverlapBox(benchmark::State& state) {
    RunQuery(state, [&](int i) {
        Vec2 p = CellCentre(i % kCells, (i / kCells) % kCells) + Vec2{0.3f, 0};
        benchmark::DoNotOptimize(Physics2D::OverlapBox(p, {1, 1}, 1u << kInside));
    });
}
BENCHMARK(BM_TrapProbeOverlapBox);

void BM_GridNodeOverlapBox(benchmark::State& state) {
    // A navigation grid at four nodes per cell side probing for walls.
    RunQuery(state, [&](int i) {
        int n = kCells * 4;
        // Nodes are 0.5 apart and probed at their centres: i = 0 gives (-23.75, -23.75), i = 95
        // ends the row at x = 23.75, and i = 96 starts the next at y = -23.25. The pattern repeats
        // after 96 * 96 = 9216 calls.
        Vec2 p{(i % n + 0.5f) * 0.5f - kCells, (i / n % n + 0.5f) * 0.5f - kCells};
        benchmark::DoNotOptimize(Physics2D::OverlapBox(p, {0.5f, 0.5f}, 1u << kWalls));
    });
}
BENCHMARK(BM_GridNodeOverlapBox);

void BM_ClaimOverlapCircleAll(benchmark::State& state) {
    // Lives outside the query and is reused, so its storage is not allocated anew on each call.
    std::vector<Collider2D*> found;
    found.reserve(16);
    RunQuery(state, [&](int i) {
        Vec2 p = CellCentre(i % kCells, (i / kCells) % kCells);
        benchmark::DoNotOptimize(
            Physics2D::OverlapCircleAll(p, 0.3f, found, Physics2D::kAllLayers));
    });
}
BENCHMARK(BM_ClaimOverlapCircleAll);

}  // namespace
