// A fan of rays from one origin must answer every ray exactly as a single Raycast does.
#include <functional>

#include "RayScene.h"
#include "platform/physics/RayFan.h"

using namespace platform;
using testing_support::Along;
using testing_support::EngineTest;
using testing_support::kBotsLayer;
using testing_support::kCoinsLayer;
using testing_support::kWallsLayer;
using testing_support::MakeCharacter;
using testing_support::MakeWall;
using testing_support::RayScene;

namespace {
constexpr uint32_t kWalls = 1u << kWallsLayer;
constexpr uint32_t kEverything = kWalls | 1u << kBotsLayer | 1u << kCoinsLayer;

/// The fan's answer and Raycast's for the same ray: the same in every figure; the same
/// collider too, unless another one begins at exactly the same spot. Where it stops, asked
/// for alone (CastPoint), is the same too.
void ExpectSameAsRaycast(const RayFan& fan, Vec2 origin, Vec2 dir, float length, uint32_t mask,
                         const char* what) {
    const RayHit want = Physics2D::Raycast(origin, dir, length, mask);
    Vec2 point{-7, -7};
    float distance = -7;
    ASSERT_EQ(fan.CastPoint(dir, point, distance), static_cast<bool>(want)) << what << ", alone";
    if (want) {
        EXPECT_EQ(point, want.point) << what << ", alone";
        EXPECT_EQ(distance, want.distance) << what << ", alone";
    }
    const RayHit got = fan.Cast(dir);
    ASSERT_EQ(static_cast<bool>(got), static_cast<bool>(want))
        << what << " from " << origin.x << "," << origin.y << " along " << dir.x << "," << dir.y;
    EXPECT_EQ(got.point, want.point) << what;
    EXPECT_EQ(got.distance, want.distance) << what;
    EXPECT_EQ(got.fraction, want.fraction) << what;
    if (got.collider.get() != want.collider.get()) {
        EXPECT_NEAR(RayScene::Entry(*got.collider, origin, dir * (1 / dir.Length())), want.distance,
                    1e-4)
            << what;
        return;
    }
    EXPECT_EQ(got.normal, want.normal) << what;
    EXPECT_EQ(got.hitObject.get(), want.hitObject.get()) << what;
    EXPECT_EQ(got.rigidbody.get(), want.rigidbody.get()) << what;
}
}  // namespace

TEST_F(EngineTest, RayFan_AnswersEveryRayAsRaycastDoes) {
    RayScene scene;
    scene.BuildMaze(12);
    scene.Scatter(25);
    Step(1, 0.02);
    RayFan fan;
    for (int k = 0; k < 150; ++k) {
        const Vec2 origin = scene.RandomPoint();
        const float length = k % 3 == 0 ? 6 : Random::Range(0.2f, 14.f);
        const uint32_t mask = k % 2 ? kWalls : kEverything;
        fan.Aim(origin, length, mask);
        // A sweep as the view cone casts it, then directions at random and along the axes.
        for (int i = 0; i <= 180; ++i)
            ExpectSameAsRaycast(fan, origin, Along(-180 + 2.f * i), length, mask, "sweep");
        for (int i = 0; i < 40; ++i)
            ExpectSameAsRaycast(fan, origin, Along(Random::Range(-400.f, 400.f)), length, mask,
                                "any angle");
        for (Vec2 dir : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}, Vec2{3, 3}})
            ExpectSameAsRaycast(fan, origin, dir, length, mask, "axis");
        if (HasFailure()) return;
    }
}

TEST_F(EngineTest, RayFan_EdgeCasesMatchRaycast) {
    auto& wall = MakeWall({2, 0}, {0.2f, 2});
    MakeWall({0, 0}, {1, 1}, "Around the origin");
    auto& bot = MakeCharacter("Bot", {-2, 0}, 0.25f);
    MakeWall({0, 3}, {2, 0.2f}, "Ceiling");
    Step(1, 0.02);
    RayFan fan;
    struct Case {
        const char* name;
        Vec2 origin;
        float length;
        std::vector<Vec2> dirs;
    } cases[] = {
        // The box around the origin is not hit; what lies behind it is.
        {"inside a box", {0.1f, 0.1f}, 5, {{1, 0}, {-1, 0}, {0, 1}, {0.3f, 1}, {-1, -1}}},
        // Grazing the wall's faces and corners exactly.
        {"along a box edge", {1.9f, -3}, 5, {{0, 1}, {0.2f, 4}, {0.2f, 2}}},
        {"from a corner", {2.1f, 1}, 5, {{0, -1}, {-1, 0}, {1, 1}, {-0.2f, -2}}},
        {"on a face", {1.9f, 0.5f}, 5, {{1, 0}, {-1, 0}, {0, 1}}},
        {"too short to reach", {0.5f, 2}, 0.85f, {{0, 1}, {1, 1}}},
        {"no length", {1, 1}, 0, {{1, 0}}},
        {"no direction", {1, 1}, 5, {{0, 0}}},
        {"a body", {-0.8f, 0}, 5, {{-1, 0}, {-1, 0.1f}}},
    };
    for (const Case& c : cases) {
        fan.Aim(c.origin, c.length, kEverything);
        for (Vec2 dir : c.dirs)
            ExpectSameAsRaycast(fan, c.origin, dir, c.length, kEverything, c.name);
    }

    // Between two aims a collider comes, moves, changes layer and goes: each aim sees the world
    // as it is then.
    const Vec2 origin{0.8f, 1.5f};
    auto expectAll = [&](const char* what) {
        fan.Aim(origin, 6, kEverything);
        for (int i = 0; i <= 90; ++i)
            ExpectSameAsRaycast(fan, origin, Along(-180 + 4.f * i), 6, kEverything, what);
    };
    auto& added = MakeWall({-1, 2}, {0.2f, 3}, "Added");
    expectAll("added, before any step");
    added.transform().SetPosition({-3, 1, 0});
    Step(1, 0.02);
    expectAll("moved");
    wall.sceneObject().SetLayer(20);
    Step(1, 0.02);
    expectAll("left the layer");
    Destroy(added.sceneObject());
    bot.transform().SetPosition({1, 1.5f, 0});
    Step(1, 0.02);
    expectAll("removed, and a body moved");
    fan.Aim({0.8f, 2.5f}, 6, kWalls);
    EXPECT_FALSE(fan.Cast({-1, 0})) << "nothing left that way";
}

// Aims from nearby origins share one look-up of the world; whatever changes in between, every
// ray must still answer as Raycast does then.
TEST_F(EngineTest, RayFan_AimsFromNearbyOriginsAnswerAsRaycastDoes) {
    RayScene scene;
    scene.BuildMaze(6);
    Step(1, 0.02);
    auto step = [] { Engine::Current().StepFrames(1, 0.02); };
    const Vec2 start{6.1f, 5.9f};
    constexpr float kLength = 4;
    struct Case {
        const char* name;
        // Made after the first aim from `start`, before the second from `start + shift`.
        std::function<void(BoxCollider2D& probe, Rigidbody2D& bot)> change;
        Vec2 shift;
        float length;        // of the second aim; the first's is kLength
        uint32_t firstMask;  // of the first aim
        uint32_t mask;       // of the second
        bool looksUp;        // whether the second aim must ask the world again
    } cases[] = {
        {"a step aside, nothing changed",
         [](auto&, auto&) {},
         {0.3f, -0.2f},
         kLength,
         kWalls,
         kWalls,
         false},
        {"nothing changed, a step made",
         [&](auto&, auto&) { step(); },
         {-0.2f, 0.4f},
         kLength,
         kWalls,
         kWalls,
         false},
        {"bodies on the mask standing still, a step made",
         [&](auto&, auto&) { step(); },
         {0.2f, 0.2f},
         kLength,
         kEverything,
         kEverything,
         false},
        {"a wall added, before any step",
         [](auto&, auto&) {
             MakeWall({5, 6.5f}, {0.2f, 1}, "Added");
         },
         {0.1f, 0.1f},
         kLength,
         kWalls,
         kWalls,
         true},
        {"a wall moved",
         [&](BoxCollider2D& probe, auto&) {
             probe.transform().SetPosition({5.2f, 6, 0});
             step();
         },
         {0.1f, 0},
         kLength,
         kWalls,
         kWalls,
         true},
        {"a wall destroyed, before any step",
         [](BoxCollider2D& probe, auto&) { Destroy(probe.sceneObject()); },
         {0, 0.2f},
         kLength,
         kWalls,
         kWalls,
         false},
        {"a wall moved off the mask, before any step",
         [](BoxCollider2D& probe, auto&) { probe.sceneObject().SetLayer(20); },
         {0, 0.2f},
         kLength,
         kWalls,
         kWalls,
         false},
        {"a body moved across the rays",
         [&](auto&, Rigidbody2D& bot) {
             bot.transform().SetPosition({6.1f, 7, 0});
             step();
         },
         {0.2f, 0},
         kLength,
         kEverything,
         kEverything,
         true},
        // Its fixture and collider freed, and the walls' change count none the wiser.
        {"a body off the mask gone",
         [&](auto&, Rigidbody2D& bot) {
             Destroy(bot.sceneObject());
             for (int i = 0; i < 5; ++i) step();
         },
         {0.1f, 0.1f},
         kLength,
         kWalls,
         kWalls,
         false},
        {"walked beyond the extra reach",
         [](auto&, auto&) {},
         {kLength * RayFan::kExtraReach + 0.05f, 0},
         kLength,
         kWalls,
         kWalls,
         true},
        {"a longer reach from the same spot",
         [](auto&, auto&) {},
         {0, 0},
         kLength * (1 + RayFan::kExtraReach) + 0.1f,
         kWalls,
         kWalls,
         true},
        {"a shorter reach from the same spot",
         [](auto&, auto&) {},
         {0, 0},
         kLength / 2,
         kWalls,
         kWalls,
         false},
        {"another mask", [](auto&, auto&) {}, {0, 0}, kLength, kWalls, kEverything, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& probe = MakeWall({7, 6}, {0.2f, 2}, "Probe");
        auto& bot = MakeCharacter("Bot", {4.5f, 4.5f}, 0.3f);
        Step(1, 0.02);
        RayFan fan;
        fan.Aim(start, kLength, c.firstMask);
        const uint64_t lookUps = fan.lookUps();
        for (int i = 0; i <= 90; ++i)
            ExpectSameAsRaycast(fan, start, Along(-180 + 4.f * i), kLength, c.firstMask, "before");
        c.change(probe, bot);
        const Vec2 origin = start + c.shift;
        fan.Aim(origin, c.length, c.mask);
        EXPECT_EQ(fan.lookUps() - lookUps, c.looksUp ? 1u : 0u);
        for (int i = 0; i <= 180; ++i)
            ExpectSameAsRaycast(fan, origin, Along(-180 + 2.f * i), c.length, c.mask, "after");
        if (HasFailure()) return;
        while (SceneObject* gone = Find("Bot")) Destroy(*gone);
        if (!probe.sceneObject().IsDying()) Destroy(probe.sceneObject());
        while (SceneObject* added = Find("Added")) Destroy(*added);
        Step(1, 0.02);
    }
}
