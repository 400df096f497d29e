// Rays against static colliders go through a grid of cells per layer: the nearest hit must be
// the one trying every collider finds, wherever the ray starts and however the colliders came
// and went; and the grid itself must hand a ray every box it meets and spare it those far off.
#include <algorithm>
#include <limits>

#include "RayScene.h"
#include "platform/physics/RayGrid.h"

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

namespace {
/// Whether the segment from a to b meets the closed box [lo, hi] (worked in doubles).
bool SegmentMeetsBox(b2Vec2 a, b2Vec2 b, b2Vec2 lo, b2Vec2 hi) {
    double t0 = 0, t1 = 1;
    const double p[2] = {a.x, a.y}, d[2] = {double(b.x) - a.x, double(b.y) - a.y};
    const double l[2] = {lo.x, lo.y}, h[2] = {hi.x, hi.y};
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0) {
            if (p[k] < l[k] || p[k] > h[k]) return false;
            continue;
        }
        double u = (l[k] - p[k]) / d[k], v = (h[k] - p[k]) / d[k];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
    }
    return t0 <= t1;
}

/// How far the box lies from the segment, at the least (0 when they meet; worked in doubles).
double GapToBox(b2Vec2 a, b2Vec2 b, b2Vec2 lo, b2Vec2 hi) {
    double gap = std::numeric_limits<double>::infinity();
    for (int k = 0; k <= 1000; ++k) {
        const double t = k / 1000.0;
        const double x = a.x + t * (double(b.x) - a.x), y = a.y + t * (double(b.y) - a.y);
        const double dx = std::max({double(lo.x) - x, x - double(hi.x), 0.0});
        const double dy = std::max({double(lo.y) - y, y - double(hi.y), 0.0});
        gap = std::min(gap, std::sqrt(dx * dx + dy * dy));
    }
    return gap;
}

/// Notes every proxy a ray is offered, shortening the ray to `shortenTo` at the first one.
struct Recorder {
    std::vector<int> offered;
    float shortenTo = 1;
    float RayCastCallback(const b2RayCastInput& input, int id) {
        offered.push_back(id);
        return offered.size() == 1 ? std::min(shortenTo, input.maxFraction) : input.maxFraction;
    }
};
}  // namespace

TEST(RayGrid, OffersEveryBoxTheRayMeetsAndNoneFarFromIt) {
    // Half-unit boxes a unit apart, a few long thin ones across them and one endless band:
    // rays that graze their faces, pass exactly through corners or run a hair off an axis.
    physics_detail::RayGrid grid;
    std::vector<b2AABB> boxes;
    auto add = [&](float x0, float y0, float x1, float y1) {
        b2AABB b;
        b.lowerBound.Set(x0, y0);
        b.upperBound.Set(x1, y1);
        EXPECT_EQ(grid.CreateProxy(b, nullptr), static_cast<int>(boxes.size()));
        boxes.push_back(b);
    };
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y) add(x + 0.25f, y + 0.25f, x + 0.75f, y + 0.75f);
    add(-0.1f, 3.9f, 16.1f, 4.1f);
    add(7.95f, -0.1f, 8.05f, 16.1f);
    add(-INFINITY, 20, INFINITY, 21);  // no cell can hold it: tested by every ray
    struct Case {
        const char* name;
        b2Vec2 from, to;
        float shortenTo;  // the fraction the first proxy offered cuts the ray to
    } cases[] = {
        {"along the faces of a row", {0, 0.25f}, {15, 0.25f}, 1},
        {"along the faces, backwards", {15, 0.75f}, {0, 0.75f}, 1},
        {"down the gaps between columns", {1, 15}, {1, 0}, 1},
        {"through the corners", {0.25f, 0.25f}, {10.75f, 10.75f}, 1},
        {"through the other corners", {0.75f, 10.25f}, {10.25f, 0.75f}, 1},
        {"a hair off an axis", {0.1f, 2.25f}, {15.9f, 2.2500002f}, 1},
        {"ending on a face", {0.5f, 9.5f}, {6.25f, 9.5f}, 1},
        {"from inside a box", {5.5f, 5.5f}, {9.1f, 7.3f}, 1},
        {"steep", {3.3f, 0.1f}, {3.4f, 15.9f}, 1},
        {"shortened at the first box", {0.2f, 0.3f}, {14.7f, 12.1f}, 0.5f},
        {"shortened to almost nothing", {4.5f, 4.5f}, {12, 4.6f}, 0.01f},
        {"across a band with no ends", {3, 19}, {3.5f, 22}, 1},
    };
    Recorder rec;
    for (const Case& c : cases) {
        rec = Recorder{};
        rec.shortenTo = c.shortenTo;
        b2RayCastInput input;
        input.p1 = c.from;
        input.p2 = c.to;
        input.maxFraction = 1;
        grid.RayCast(&rec, input);
        std::vector<bool> offered(boxes.size());
        for (int id : rec.offered) {
            EXPECT_FALSE(offered[id]) << c.name << ": box " << id << " offered twice";
            offered[id] = true;
        }
        // The ray as far as the first offer left it, and as it started.
        const float reach = rec.offered.empty() ? 1 : std::min(c.shortenTo, 1.f);
        const b2Vec2 end = c.from + reach * (c.to - c.from);
        int met = 0;
        for (size_t id = 0; id < boxes.size(); ++id) {
            const b2AABB& b = boxes[id];
            if (SegmentMeetsBox(c.from, end, b.lowerBound, b.upperBound)) {
                ++met;
                EXPECT_TRUE(offered[id]) << c.name << ": box " << id << " left out";
            } else if (c.shortenTo == 1 &&
                       GapToBox(c.from, c.to, b.lowerBound, b.upperBound) > 0.1) {
                EXPECT_FALSE(offered[id]) << c.name << ": box " << id << " is nowhere near";
            }
        }
        EXPECT_GT(met, 0) << c.name;
    }
}
