// Rays against static colliders go through a grid of cells per layer: the nearest hit must be
// the one trying every collider finds, wherever the ray starts and however the colliders came
// and went.
#include "RayScene.h"

using namespace platform;
using testing_support::EngineTest;
using testing_support::kBotsLayer;
using testing_support::kCoinsLayer;
using testing_support::kWallsLayer;
using testing_support::MakeWall;
using testing_support::RayScene;

namespace {
constexpr uint32_t kWalls = 1u << kWallsLayer;
constexpr uint32_t kEyes = kWalls | 1u << kBotsLayer | 1u << kCoinsLayer;

/// Casts the ray and checks it against the brute-force answer; returns whether it hit.
bool ExpectLikeReference(const RayScene& scene, Vec2 origin, Vec2 dir, float length,
                         uint32_t mask) {
    const RayScene::Nearest want = scene.Reference(origin, dir, length, mask);
    const RayHit hit = Physics2D::Raycast(origin, dir, length, mask);
    const bool wanted = want.collider != nullptr;
    EXPECT_EQ(static_cast<bool>(hit), wanted)
        << "from " << origin.x << "," << origin.y << " along " << dir.x << "," << dir.y;
    if (!hit || !wanted) return false;
    EXPECT_NEAR(hit.distance, want.distance, 1e-4) << "from " << origin.x << "," << origin.y;
    // Where two colliders begin at the same spot (walls overlap at corners) either will do.
    if (hit.collider.get() != want.collider) {
        EXPECT_NEAR(RayScene::Entry(*hit.collider, origin, dir * (1 / dir.Length())), want.distance,
                    1e-4);
    }
    return true;
}
}  // namespace

TEST_F(EngineTest, RayGrid_RaysMeetWhatTryingEveryColliderFinds) {
    RayScene scene;
    scene.BuildMaze(12);
    scene.Scatter(20);
    Step(1, 0.02);
    int hits = 0, rays = 0;
    for (int k = 0; k < 3000; ++k, ++rays) {
        const float a = Random::Range(0.f, 6.2831853f);
        const float length = Random::Range(0.3f, 12.f);
        hits += ExpectLikeReference(scene, scene.RandomPoint(), {std::sin(a), std::cos(a)}, length,
                                    k % 2 ? kWalls : kEyes);
    }
    // Along the grid's own lines and the walls' faces: axis rays from whole and half units.
    for (int x = -1; x <= 25; ++x)
        for (Vec2 dir : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}}) {
            for (float y : {0.37f, 1.f, 3.f, 4.55f}) {
                hits += ExpectLikeReference(scene, {x * 1.f, x * 1.f + y}, dir, 9, kWalls);
                ++rays;
            }
        }
    // The test means something only if most rays meet a wall.
    EXPECT_GT(hits, rays / 2);
}

TEST_F(EngineTest, RayGrid_CollidersAnywhereAndOfAnySizeAreFound) {
    RayScene scene;
    scene.BuildMaze(6);
    Step(1, 0.02);
    struct Case {
        const char* name;
        Vec2 center, size;
        Vec2 origin, dir;
        float distance;  // expected, along dir from origin
    } cases[] = {
        {"far beyond everything", {1000, 3}, {0.2f, 2}, {990, 3}, {1, 0}, 9.9f},
        {"far the other way", {-800, -800}, {2, 2}, {-800, -790}, {0, -1}, 9},
        {"a floor as big as the maze", {-30, 6}, {40, 40}, {-5, 6}, {-1, 0}, 5},
        {"a sliver", {5.5f, 5.5f}, {0.001f, 0.6f}, {5, 5.5f}, {1, 0}, 0.4995f},
    };
    for (const Case& c : cases) {
        auto& box = MakeWall(c.center, c.size, c.name);
        scene.Add(box);
        Step(1, 0.02);
        const RayHit hit = Physics2D::Raycast(c.origin, c.dir, 50, kWalls);
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit.collider.get(), &box) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
    }
    // The maze inside is still answered right with all of them in.
    for (int k = 0; k < 500; ++k) {
        const float a = Random::Range(0.f, 6.2831853f);
        ExpectLikeReference(scene, scene.RandomPoint(), {std::sin(a), std::cos(a)}, 8, kWalls);
    }
}

TEST_F(EngineTest, RayGrid_RaysFollowWallsTakenAwayAndBuiltAgain) {
    // As a level is carved, unloaded and built again: most walls go, then new ones come.
    RayScene scene;
    scene.BuildMaze(10);
    Step(1, 0.02);
    std::vector<Collider2D*> kept;
    for (size_t i = 0; i < scene.colliders.size(); ++i) {
        if (i % 5 == 0) {
            kept.push_back(scene.colliders[i]);
            continue;
        }
        Destroy(scene.colliders[i]->sceneObject());
    }
    scene.colliders = kept;
    Step(1, 0.02);
    for (int k = 0; k < 800; ++k) {
        const float a = Random::Range(0.f, 6.2831853f);
        ExpectLikeReference(scene, scene.RandomPoint(), {std::sin(a), std::cos(a)}, 10, kWalls);
    }
    for (Collider2D* c : scene.colliders) Destroy(c->sceneObject());
    scene.colliders.clear();
    Step(1, 0.02);
    EXPECT_FALSE(Physics2D::Raycast({1, 1}, {1, 0}, 30, kWalls)) << "all gone";
    scene.BuildMaze(4);
    Step(1, 0.02);
    for (int k = 0; k < 300; ++k) {
        const float a = Random::Range(0.f, 6.2831853f);
        ExpectLikeReference(scene, scene.RandomPoint(), {std::sin(a), std::cos(a)}, 6, kWalls);
    }
}
