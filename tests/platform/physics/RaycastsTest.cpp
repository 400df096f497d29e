// Several rays from one origin cast together must leave exactly what one Raycast per ray leaves:
// the same collider, point, fraction, distance and normal, even where two colliders are met at
// the same spot.
#include <array>
#include <cmath>

#include "RayScene.h"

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
constexpr uint32_t kEyes = kWalls | 1u << kBotsLayer | 1u << kCoinsLayer;

/// A bot's five rays when it faces `facing` degrees: ahead, 30 degrees to each side, and both
/// sides square on.
std::array<Vec2, 5> EyesFacing(float facing) {
    return {Along(facing), Along(facing - 30), Along(facing + 30), Along(facing + 90),
            Along(facing - 90)};
}

struct Tally {
    int rays = 0, hits = 0, bodies = 0;
    int ties = 0;  // hits with another collider met at the same spot
};

/// Casts `dirs` together and one by one and expects the very same answers.
template <size_t N>
void ExpectSameAsOneByOne(Vec2 origin, const std::array<Vec2, N>& dirs, float length, uint32_t mask,
                          std::array<RayHit, N>& together, Tally& tally, const char* what,
                          const RayScene* scene = nullptr) {
    Physics2D::Raycasts(origin, dirs, length, mask, together);
    for (size_t i = 0; i < N; ++i) {
        const RayHit want = Physics2D::Raycast(origin, dirs[i], length, mask);
        const RayHit& got = together[i];
        ++tally.rays;
        tally.hits += want.hit;
        tally.bodies += want.rigidbody.get() != nullptr;
        // Where two colliders are met at the same spot, the order they are tried in decides
        // which one is named.
        if (scene && want.hit) {
            const Vec2 unit = dirs[i] * (1 / dirs[i].Length());
            for (Collider2D* c : scene->colliders)
                if (c != want.collider.get() &&
                    Physics2D::LayerInMask(mask, c->sceneObject().layer) &&
                    std::fabs(RayScene::Entry(*c, origin, unit) - want.distance) < 1e-5) {
                    ++tally.ties;
                    break;
                }
        }
        SCOPED_TRACE(testing::Message()
                     << what << ": ray " << i << " from " << origin.x << "," << origin.y
                     << " along " << dirs[i].x << "," << dirs[i].y << ", " << length << " long");
        ASSERT_EQ(got.hit, want.hit);
        EXPECT_EQ(got.collider.get(), want.collider.get());
        EXPECT_EQ(got.rigidbody.get(), want.rigidbody.get());
        EXPECT_EQ(got.hitObject.get(), want.hitObject.get());
        EXPECT_EQ(got.point, want.point);
        EXPECT_EQ(got.normal, want.normal);
        EXPECT_EQ(got.fraction, want.fraction);
        EXPECT_EQ(got.distance, want.distance);
    }
}
}  // namespace

TEST_F(EngineTest, Physics2D_RaycastsAnswerEveryRayAsRaycastDoes) {
    RayScene scene;
    scene.BuildMaze(12);
    scene.Scatter(25);
    // A crowd of characters, so that the rays often meet bodies within their reach.
    for (int k = 0; k < 40; ++k)
        scene.Add(*MakeCharacter("Crowd", scene.RandomPoint(), 0.25f).GetComponent<Collider2D>());
    Step(1, 0.02);
    std::array<RayHit, 5> hits{};  // kept from ray set to ray set, as a bot keeps its views
    Tally tally;
    for (int k = 0; k < 600; ++k) {
        const Vec2 origin = scene.RandomPoint();
        const float length = k % 3 == 0 ? 5 : Random::Range(0.2f, 12.f);
        const uint32_t mask = k % 4 == 0 ? kWalls : kEyes;
        ExpectSameAsOneByOne(origin, EyesFacing(Random::Range(-180.f, 180.f)), length, mask, hits,
                             tally, "facing anywhere", &scene);
        // Square to the walls from cell centres and walls' lines: rays along faces and into
        // the corners where two walls overlap, met by both at once.
        const Vec2 onGrid{2.f * Random::Range(0, 12) + (k % 2 ? 1.f : 0.f),
                          2.f * Random::Range(0, 12) + 1.f};
        ExpectSameAsOneByOne(onGrid, EyesFacing(90.f * Random::Range(0, 4)), length, mask, hits,
                             tally, "facing along the walls", &scene);
        if (HasFailure()) return;
    }
    // The comparison means something only if the rays met walls, coins and bodies, and two
    // colliders at once.
    EXPECT_GT(tally.hits, tally.rays / 2);
    EXPECT_GT(tally.bodies, 100);
    EXPECT_GT(tally.ties, 100);
}

TEST_F(EngineTest, Physics2D_RaycastsEdgeCasesMatchRaycast) {
    MakeWall({2, 0}, {0.2f, 2});
    MakeWall({0, 0}, {1, 1}, "Around the origin");
    MakeWall({0, 3}, {2, 0.2f}, "Ceiling");
    MakeCharacter("Behind", {-2, 0}, 0.25f);
    MakeCharacter("Just in reach", {0, -4.75f}, 0.25f);
    MakeCharacter("Just out of reach", {4.5f, 4.5f}, 0.25f);
    Step(1, 0.02);
    struct Case {
        const char* name;
        Vec2 origin;
        float length;
        std::array<Vec2, 4> dirs;
    } cases[] = {
        {"inside a box", {0.1f, 0.1f}, 5, {{{1, 0}, {-1, 0}, {0, 1}, {-1, -1}}}},
        {"along a box edge", {1.9f, -3}, 5, {{{0, 1}, {0.2f, 4}, {0.2f, 2}, {0, -1}}}},
        {"from a corner", {2.1f, 1}, 5, {{{0, -1}, {-1, 0}, {1, 1}, {-0.2f, -2}}}},
        {"bodies at the end of the reach", {0, 0}, 4.5f, {{{0, -1}, {1, 1}, {-1, 0}, {1, 0}}}},
        {"too short to reach", {0.5f, 2}, 0.85f, {{{0, 1}, {1, 1}, {-1, 0}, {0, -1}}}},
        {"some with no direction", {1, 1}, 5, {{{0, 0}, {-1, 0}, {0, 0}, {0, -1}}}},
        {"no length", {1, 1}, 0, {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}}},
        {"longer than any ray", {-1, 0}, 1e9f, {{{-1, 0}, {1, 0}, {0, 1}, {0, -1}}}},
    };
    std::array<RayHit, 4> hits{};
    Tally tally;
    for (const Case& c : cases)
        ExpectSameAsOneByOne(c.origin, c.dirs, c.length, kEyes, hits, tally, c.name);
    EXPECT_GT(tally.bodies, 0);

    // Fewer answers than directions: only as many rays as there are answers are cast.
    std::array<Vec2, 3> dirs = {Vec2{-1, 0}, Vec2{1, 0}, Vec2{0, 1}};
    std::array<RayHit, 2> two{};
    Physics2D::Raycasts({0.8f, 1}, dirs, 5, kEyes, two);
    EXPECT_EQ(two[0].distance, Physics2D::Raycast({0.8f, 1}, dirs[0], 5, kEyes).distance);
    EXPECT_EQ(two[1].distance, Physics2D::Raycast({0.8f, 1}, dirs[1], 5, kEyes).distance);
}
