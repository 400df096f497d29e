// The view cone: the sweep, the edge search at wall corners, the mesh in the character's local
// space, a fresh mesh per enabling, and a sweep with no steps.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "EngineFixture.h"
#include "bots/FieldOfView.h"
#include "bots/PrevFOV.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;
using game::FieldOfView;
using testing_support::EngineTest;

namespace {

constexpr uint32_t kWalls = 1u << 8;

/// Degrees clockwise from world up, in (-180, 180].
float AngleOf(Vec2 d) {
    return std::atan2(d.x, d.y) * mathf::kRad2Deg;
}

struct Settings {
    float viewAngle = 360;
    float meshResolution = 0.1f;
    int edgeResolveIterations = 6;
    float edgeDstThreshold = 0.3f;
    float viewRadius = 6;
};

class FieldOfViewTest : public EngineTest {
protected:
    /// A character with its cone (switched on at once unless told) and the mesh holder child.
    FieldOfView& MakeViewer(Vec3 at, const Settings& s = {}, Vec3 scale = Vec3::One(),
                            float rotationZ = 0, bool enable = true) {
        auto& character = SceneObject::Create("Player");
        character.SetActive(false);
        character.transform().SetLocalPosition(at);
        character.transform().SetLocalScale(scale);
        character.transform().SetLocalRotationZ(rotationZ);
        auto& holder = SceneObject::Create("View", &character);
        holder.SetActive(false);
        auto& filter = holder.AddComponent<MeshFilter>();
        holder.AddComponent<MeshRenderer>();
        auto& fov = character.AddComponent<FieldOfView>();
        fov.SetEnabled(enable);
        fov.viewAngle = s.viewAngle;
        fov.meshResolution = s.meshResolution;
        fov.edgeResolveIterations = s.edgeResolveIterations;
        fov.edgeDstThreshold = s.edgeDstThreshold;
        fov.viewRadius = s.viewRadius;
        fov.obstacleMask = kWalls;
        fov.meshObject = holder;
        fov.viewMeshFilter = filter;
        character.SetActive(true);
        return fov;
    }

    /// A wall box between two corners (world units).
    static SceneObject& Wall(Vec2 lo, Vec2 hi, int layer = 8) {
        auto& w = SceneObject::Create("Wall");
        w.layer = layer;
        w.transform().SetLocalPosition(Vec3{(lo + hi) / 2});
        w.AddComponent<BoxCollider2D>().SetSize(hi - lo);
        return w;
    }

    static const Mesh& MeshOf(const FieldOfView& fov) { return *fov.viewMeshFilter->mesh; }

    /// The mesh's vertices in world space, through the holder's transform.
    static std::vector<Vec2> WorldVertices(const FieldOfView& fov) {
        std::vector<Vec2> out;
        for (const Vec3& v : MeshOf(fov).vertices)
            out.push_back(fov.meshObject->transform().TransformPoint(v).xy());
        return out;
    }
};

}  // namespace

TEST_F(FieldOfViewTest, DirFromAngle_ClockwiseFromUpPlusTheTurnUnlessGlobal) {
    FieldOfView& fov = MakeViewer({}, {}, Vec3::One(), 90, false);
    struct Case {
        float angle;
        bool global;
        Vec2 expected;
    };
    const Case cases[] = {
        {0, true, {0, 1}},    {90, true, {1, 0}}, {-90, true, {-1, 0}},
        {180, true, {0, -1}}, {0, false, {1, 0}}, {90, false, {0, -1}},
    };
    for (const Case& c : cases) {
        Vec3 d = fov.DirFromAngle(c.angle, c.global);
        EXPECT_NEAR(d.x, c.expected.x, 1e-6) << c.angle << (c.global ? " global" : " local");
        EXPECT_NEAR(d.y, c.expected.y, 1e-6) << c.angle << (c.global ? " global" : " local");
        EXPECT_EQ(d.z, 0);
    }
}

TEST_F(FieldOfViewTest, OpenSpace_ARegularFanOfStepCountTriangles) {
    struct Case {
        float viewAngle, meshResolution;
        int steps;
    };
    const Case cases[] = {{360, 0.1f, 36}, {360, 0.5f, 180}, {90, 0.2f, 18}, {1, 1.4f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewAngle << " degrees at " << c.meshResolution);
        Settings s;
        s.viewAngle = c.viewAngle;
        s.meshResolution = c.meshResolution;
        const Vec3 at{3, -4, 0};
        FieldOfView& fov = MakeViewer(at, s);
        Step();
        EXPECT_EQ(fov.stepCount, c.steps);
        EXPECT_EQ(fov.raysCast(), c.steps + 1) << "no edge searched in open space";
        const Mesh& m = MeshOf(fov);
        EXPECT_EQ(m.name, "View Mesh");
        ASSERT_EQ(m.vertices.size(), static_cast<size_t>(c.steps + 2));
        ASSERT_EQ(m.triangles.size(), static_cast<size_t>(3 * c.steps));
        EXPECT_EQ(m.normals.size(), m.vertices.size());
        EXPECT_EQ(m.vertices[0], Vec3{}) << "vertex 0 is the character's own origin";
        for (int k = 0; k < c.steps; ++k) {
            EXPECT_EQ(m.triangles[3 * k], 0);
            EXPECT_EQ(m.triangles[3 * k + 1], k + 1);
            EXPECT_EQ(m.triangles[3 * k + 2], k + 2);
        }
        const float step = c.viewAngle / c.steps;
        for (int i = 0; i <= c.steps; ++i) {
            const Vec3& v = m.vertices[i + 1];
            EXPECT_NEAR(Vec2(v.x, v.y).Length(), s.viewRadius, 1e-4) << i;
            Vec3 expected = fov.DirFromAngle(-c.viewAngle / 2 + step * i, true) * s.viewRadius;
            EXPECT_NEAR(v.x, expected.x, 1e-4) << i;
            EXPECT_NEAR(v.y, expected.y, 1e-4) << i;
        }
        Destroy(fov.sceneObject());
        Step();
    }
}

TEST_F(FieldOfViewTest, FullCircleAtATenthOfARayPerDegree_FirstAndLastRayPointStraightDown) {
    FieldOfView& fov = MakeViewer({});
    Step();
    EXPECT_EQ(fov.stepCount, 36);
    EXPECT_FLOAT_EQ(fov.stepAngleSize, 10);
    EXPECT_EQ(fov.raysCast(), 37);
    const Mesh& m = MeshOf(fov);
    for (const Vec3& v : {m.vertices[1], m.vertices.back()}) {
        EXPECT_NEAR(v.x, 0, 1e-4);
        EXPECT_NEAR(v.y, -6, 1e-4);
    }
    EXPECT_FLOAT_EQ(fov.oldViewCast.angle, 180) << "the last ray of the sweep";
}

TEST_F(FieldOfViewTest, WallCorner_AddsAPointOnEachSideOfItWithinTheResolvedAngle) {
    // A box right of the viewer: its upper-left corner stands at 37 degrees, between the rays at
    // 30 (passes above) and 40 (hits its left face); its lower-left corner at about 119, between
    // 110 (hits) and 120 (passes below). The threshold is high enough that the distances along
    // the face, which change fast at this slant, make no edge of their own.
    const float d = 3, a = 37 * mathf::kDeg2Rad;
    const Vec2 corner{d * std::sin(a), d * std::cos(a)};
    Wall({corner.x, -1}, {corner.x + 3, corner.y});
    const float corners[] = {37, AngleOf({corner.x, -1})};
    for (int iterations : {6, 0}) {
        SCOPED_TRACE(testing::Message() << iterations << " iterations");
        Settings s;
        s.edgeResolveIterations = iterations;
        s.edgeDstThreshold = 1;
        FieldOfView& fov = MakeViewer({}, s);
        Step();
        const Mesh& m = MeshOf(fov);
        const int extra = iterations > 0 ? 2 : 0;
        EXPECT_EQ(m.vertices.size(), static_cast<size_t>(36 + 2 + 2 * extra));
        EXPECT_EQ(fov.raysCast(), 37 + 2 * iterations);
        const float within = 10 / std::pow(2.f, static_cast<float>(iterations));
        // Walk the fan in sweep order: each corner has its points between its two samples.
        for (float cornerAngle : corners) {
            std::vector<float> between;
            for (size_t k = 1; k < m.vertices.size(); ++k) {
                float angle = AngleOf(m.vertices[k].xy());
                float sample = std::round(angle / 10) * 10;
                bool onSample = std::fabs(angle - sample) < 1e-3f;
                if (!onSample && angle > cornerAngle - 10 && angle < cornerAngle + 10)
                    between.push_back(angle);
            }
            ASSERT_EQ(between.size(), static_cast<size_t>(extra)) << "corner " << cornerAngle;
            if (extra == 0) continue;
            EXPECT_LT(between[0], cornerAngle) << "before the corner, in sweep order";
            EXPECT_GT(between[1], cornerAngle);
            EXPECT_LE(cornerAngle - between[0], within);
            EXPECT_LE(between[1] - cornerAngle, within);
        }
        // The point on the open side of the upper corner is a free ray's end; the other a hit
        // on the box's face.
        if (extra > 0) {
            std::vector<Vec2> world = WorldVertices(fov);
            auto it = std::find_if(world.begin() + 1, world.end(), [](Vec2 p) {
                float angle = AngleOf(p);
                return angle > 30.001f && angle < 39.999f;
            });
            ASSERT_NE(it, world.end());
            EXPECT_NEAR(it->Length(), s.viewRadius, 1e-3);
            EXPECT_NEAR((it + 1)->x, corner.x, 1e-3f) << "on the box's left face";
        }
        Destroy(fov.sceneObject());
        Step();
    }
}

TEST_F(FieldOfViewTest, TwoHitsFurtherApartThanTheThreshold_CountAsAnEdge) {
    // A near box in front of a far wall: every ray hits, but across the near box's corner the
    // distance jumps from about 6 to about 3. (Along the far wall itself the distance changes by
    // less than 1 between two rays.)
    Wall({-100, 5}, {100, 6});
    const float a = 37 * mathf::kDeg2Rad;
    const Vec2 corner{3 * std::sin(a), 3 * std::cos(a)};
    Wall({corner.x, corner.y - 1}, {corner.x + 1, corner.y});
    struct Case {
        float threshold;
        bool edge;
    };
    for (const Case& c : {Case{1, true}, Case{4, false}}) {
        SCOPED_TRACE(testing::Message() << "threshold " << c.threshold);
        Settings s;
        s.edgeDstThreshold = c.threshold;
        s.viewRadius = 20;
        FieldOfView& fov = MakeViewer({}, s);
        Step();
        bool pointNearCorner = false;
        for (Vec2 p : WorldVertices(fov)) {
            float angle = AngleOf(p);
            if (std::fabs(angle - 37) < 10.f / 64 && std::fabs(angle - 37) > 0)
                pointNearCorner = true;
        }
        EXPECT_EQ(pointNearCorner, c.edge);
        Destroy(fov.sceneObject());
        Step();
    }
}

TEST_F(FieldOfViewTest, EdgeSearch_ComparesEveryRayWithTheCastItStartedFrom) {
    // Straight up a wall 1.95 away; from there a thin wall recedes steeply, ending at about 8
    // degrees with nothing behind it. The ray at 0 hits, the ray at 10 misses: an edge.
    // Measured against the first cast's distance, rays that still hit the receding wall but
    // more than the threshold further away count as the far side, so the search settles where
    // the wall is 0.3 further away than at 0 degrees, not at its end.
    Wall({-20, 1.95f}, {0.05f, 2.5f});
    const Vec2 p0{0, 1.95f}, p1{0.3618f, 2.5747f};
    const Vec2 along = p1 - p0;
    auto& w = SceneObject::Create("Slanted");
    w.layer = 8;
    w.transform().SetLocalPosition(Vec3{(p0 + p1) / 2});
    w.transform().SetLocalRotationZ(std::atan2(along.y, along.x) * mathf::kRad2Deg);
    w.AddComponent<BoxCollider2D>().SetSize({along.Length(), 0.02f});
    FieldOfView& fov = MakeViewer({});
    Step();
    std::vector<Vec2> world = WorldVertices(fov);
    auto up = std::find_if(world.begin() + 1, world.end(),
                           [](Vec2 p) { return std::fabs(AngleOf(p)) < 1e-3f; });
    ASSERT_LT(up + 3, world.end());
    ASSERT_NEAR(AngleOf(up[3]), 10, 1e-3) << "two edge points between the samples";
    const float startDst = up[0].Length();
    ASSERT_LT(startDst, 2);
    const Vec2 a = up[1], b = up[2];
    EXPECT_GT(AngleOf(a), 0);
    EXPECT_LT(AngleOf(b), 7);
    EXPECT_NEAR(a.Length(), startDst + 0.3f, 0.05f) << "still on the wall, near the threshold";
    EXPECT_NEAR(b.Length(), startDst + 0.3f, 0.05f) << "a hit on the wall, not a free ray's end";
}

TEST_F(FieldOfViewTest, ScaledAndTurnedCharacter_VerticesThroughTheHolderAreTheRayEnds) {
    // Walls on the right and below; the character is scaled and turned as after its spawn.
    Wall({2, -10}, {3, 10});
    Wall({-10, -3}, {10, -2});
    const Vec3 at{0.5f, 0.25f, 0};
    Settings s;
    s.meshResolution = 0.5f;
    FieldOfView& fov = MakeViewer(at, s, {0.1f, 0.1f, 1}, -63);
    Step();
    std::vector<Vec2> world = WorldVertices(fov);
    ASSERT_EQ(world.size(), fov.viewPoints.size() + 1);
    EXPECT_NEAR(world[0].x, at.x, 1e-5);
    EXPECT_NEAR(world[0].y, at.y, 1e-5);
    for (size_t k = 1; k < world.size(); ++k) {
        EXPECT_NEAR(world[k].x, fov.viewPoints[k - 1].x, 1e-3) << k;
        EXPECT_NEAR(world[k].y, fov.viewPoints[k - 1].y, 1e-3) << k;
        // Every end is a hit on a wall face or a full-length ray.
        const Vec2 p = world[k];
        const bool onWall = std::fabs(p.x - 2) < 1e-3 || std::fabs(p.y + 2) < 1e-3;
        const bool full = std::fabs((p - at.xy()).Length() - s.viewRadius) < 1e-3;
        EXPECT_TRUE(onWall || full) << p.x << "," << p.y;
    }
    // The sweep does not turn with the character: its first ray still points straight down.
    EXPECT_NEAR(world[1].x, at.x, 1e-3);
    EXPECT_NEAR(world[1].y, -2, 1e-3);
}

TEST_F(FieldOfViewTest, StandingStill_TheMeshIsTheSameFrameAfterFrame) {
    Wall({1, -1}, {2, 3});
    Wall({-4, 2.5f}, {0.5f, 3});
    Settings s;
    s.meshResolution = 0.5f;
    FieldOfView& fov = MakeViewer({0.2f, 0.3f, 0}, s);
    Step();
    const Mesh* mesh = &MeshOf(fov);
    const std::vector<Vec3> first = mesh->vertices;
    const std::vector<int> triangles = mesh->triangles;
    ASSERT_GT(fov.raysCast(), 181) << "the scene has edges";
    for (int frame = 0; frame < 5; ++frame) {
        Step();
        ASSERT_EQ(&MeshOf(fov), mesh) << "rebuilt in place";
        EXPECT_EQ(mesh->vertices, first) << "frame " << frame;
        EXPECT_EQ(mesh->triangles, triangles) << "frame " << frame;
    }
}

TEST_F(FieldOfViewTest, StandingStill_KeepsTheMeshUntilSomethingThatShapesItChanges) {
    // Each change must bring a rebuild that matches a cone built afresh on the same spot. Each
    // case plays far from the others; the body, which stops all keeping, comes last.
    struct Scene {
        Vec2 at;  // the case's own origin
        FieldOfView* fov;
        SceneObject* wall;
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        bool rebuilds;
        bool rebuildsAgain = false;  // the frame after, with nothing changed by hand
    } cases[] = {
        {"nothing", [](Scene&) {}, false},
        {"a wall built in reach",
         [](Scene& s) {
             Wall(s.at + Vec2{-2, -2}, s.at + Vec2{-1.5f, 1});
         },
         true},
        {"a wall moved",
         [](Scene& s) {
             s.wall->transform().SetPosition(Vec3{s.at + Vec2{2.5f, 0.5f}});
         },
         true},
        // Seen at once while it is being destroyed; gone from the simulation the frame after.
        {"a wall destroyed", [](Scene& s) { Destroy(*s.wall); }, true, true},
        {"a wall off the mask", [](Scene& s) { s.wall->SetLayer(3); }, true},
        {"the character turned", [](Scene& s) { s.fov->transform().SetLocalRotationZ(40); }, true},
        {"another reach", [](Scene& s) { s.fov->viewRadius = 3; }, true},
        {"a narrower sweep", [](Scene& s) { s.fov->viewAngle = 180; }, true},
        {"a finer sweep", [](Scene& s) { s.fov->meshResolution = 1; }, true},
        // 359 x 0.5 rounds to the same 180 steps, each a little narrower, from elsewhere.
        {"as many rays over another angle", [](Scene& s) { s.fov->viewAngle = 359; }, true},
        {"a body on the mask",
         [](Scene& s) {
             auto& bot = SceneObject::Create("Bot");
             bot.layer = 8;
             bot.transform().SetLocalPosition(Vec3{s.at + Vec2{-1, 1.5f}});
             bot.AddComponent<Rigidbody2D>().SetVelocity({0, -1});
             bot.AddComponent<CircleCollider2D>().SetRadius(0.25f);
         },
         true, true},
    };
    constexpr double kStep = 0.02;  // one physics step a frame: moves are synced at once
    float x = 0;
    for (const Case& c : cases) {
        Scene scene{{x += 50, 0}, nullptr, nullptr};
        scene.wall = &Wall(scene.at + Vec2{1, -1}, scene.at + Vec2{2, 3});
        Wall(scene.at + Vec2{-4, 2.5f}, scene.at + Vec2{0.5f, 3});
        Settings s;
        s.meshResolution = 0.5f;
        s.viewRadius = 2.5f;
        const Vec3 eye{scene.at + Vec2{0.2f, 0.3f}};
        scene.fov = &MakeViewer(eye, s);
        Step(2, kStep);
        const uint64_t before = scene.fov->rebuilds();
        c.change(scene);
        Step(1, kStep);
        EXPECT_EQ(scene.fov->rebuilds(), before + (c.rebuilds ? 1 : 0)) << c.name;
        Step(1, kStep);
        EXPECT_EQ(scene.fov->rebuilds(), before + c.rebuilds + c.rebuildsAgain) << c.name;
        s.viewRadius = scene.fov->viewRadius;
        s.viewAngle = scene.fov->viewAngle;
        s.meshResolution = scene.fov->meshResolution;
        FieldOfView& fresh =
            MakeViewer(eye, s, Vec3::One(), scene.fov->transform().localEulerAngles().z);
        Step(1, kStep);
        EXPECT_EQ(WorldVertices(*scene.fov), WorldVertices(fresh)) << c.name;
        EXPECT_EQ(scene.fov->raysCast(), fresh.raysCast()) << c.name;
    }
}

TEST_F(FieldOfViewTest, Enabling_ShowsTheHolderAndMakesAFreshMeshWhileACopyKeepsTheOld) {
    FieldOfView& fov = MakeViewer({}, {}, Vec3::One(), 0, false);
    EXPECT_FALSE(fov.meshObject->activeSelf()) << "nothing shown before the spawn enables it";
    EXPECT_EQ(fov.viewMeshFilter->mesh, nullptr);
    fov.SetEnabled(true);
    EXPECT_TRUE(fov.meshObject->activeSelf());
    std::shared_ptr<Mesh> first = fov.viewMeshFilter->mesh;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, fov.viewMesh);

    auto& trail = SceneObject::Create("Trail");
    auto& prev = trail.AddComponent<game::PrevFOV>();
    prev.itersPerMesh = 1;
    prev.meshSource = fov.meshObject;
    prev.emptyMeshTemplate = Template("Copy", [](SceneObject& root) {
        root.AddComponent<MeshFilter>();
        root.AddComponent<MeshRenderer>();
    });
    engine.StepFrames(1, Time::fixedDeltaTime());
    ASSERT_EQ(trail.children().size(), 1u);
    auto* copy = trail.children()[0]->GetComponent<MeshFilter>();
    EXPECT_EQ(copy->mesh, first) << "the live mesh itself, shared";

    prev.SetEnabled(false);
    fov.SetEnabled(false);
    EXPECT_TRUE(fov.meshObject->activeSelf()) << "not hidden on disabling";
    fov.SetEnabled(true);
    Step();
    EXPECT_NE(fov.viewMeshFilter->mesh, first);
    EXPECT_EQ(fov.viewMeshFilter->mesh->name, "View Mesh");
    EXPECT_EQ(copy->mesh, first);
    EXPECT_EQ(first->vertices.size(), 38u) << "the old mesh keeps its last shape";
}

TEST_F(FieldOfViewTest, NoSteps_AnEmptyMeshAndOneLoggedError) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float resolution : {0.001f, 0.0f, -1.0f, nan}) {
        SCOPED_TRACE(testing::Message() << "resolution " << resolution);
        LogCapture capture;
        Settings s;
        s.meshResolution = resolution;
        FieldOfView& fov = MakeViewer({}, s);
        fov.viewMesh->vertices = {{1, 2, 0}};  // whatever was there goes
        Step(5);
        EXPECT_LE(fov.stepCount, 0);
        EXPECT_EQ(fov.raysCast(), 0);
        EXPECT_TRUE(MeshOf(fov).vertices.empty());
        EXPECT_TRUE(MeshOf(fov).triangles.empty());
        EXPECT_EQ(capture.Count(LogLevel::Error, "FieldOfView"), 1);
        Destroy(fov.sceneObject());
        Step();
    }
}

// Walking among walls, the cone looks the world up only now and then; every frame's mesh must
// still be the one a cone built afresh on the same spot makes, whatever changes on the way.
TEST_F(FieldOfViewTest, Walking_EachFrameTheMeshOfAConeBuiltAfreshThere) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& wall)> change;  // made halfway
    } cases[] = {
        {"nothing on the way", [](SceneObject&) {}},
        {"a wall moved", [](SceneObject& w) { w.transform().SetPosition({1, 1.5f, 0}); }},
        {"a wall destroyed", [](SceneObject& w) { Destroy(w); }},
        {"a wall off the mask", [](SceneObject& w) { w.SetLayer(3); }},
        {"a wall built in reach", [](SceneObject&) { Wall({-1, -1}, {-0.5f, 2}); }},
    };
    constexpr double kStep = 0.02;
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 at{x += 50, 0};
        SceneObject& wall = Wall(at + Vec2{1, -1}, at + Vec2{2, 3});
        Wall(at + Vec2{-4, 2.5f}, at + Vec2{0.5f, 3});
        Wall(at + Vec2{-3, -3}, at + Vec2{-2.5f, 0});
        Wall(at + Vec2{-1, -3.5f}, at + Vec2{3, -3});  // the last ray, straight down, meets it
        Settings s;
        s.meshResolution = 0.5f;
        s.viewRadius = 4;
        FieldOfView& fov = MakeViewer(Vec3{at}, s);
        uint64_t rebuilds = fov.rebuilds();
        for (int frame = 0; frame < 16; ++frame) {
            if (frame == 8) c.change(wall);
            const Vec3 eye{at + Vec2{0.12f * frame, -0.05f * frame}};
            fov.transform().SetPosition(eye);
            Step(1, kStep);
            EXPECT_EQ(fov.rebuilds(), rebuilds + 1) << "frame " << frame;
            FieldOfView& fresh = MakeViewer(eye, s);
            Step(1, kStep);
            ASSERT_EQ(WorldVertices(fov), WorldVertices(fresh)) << "frame " << frame;
            EXPECT_EQ(fov.raysCast(), fresh.raysCast()) << "frame " << frame;
            // What the last ray of the rebuild met, in full.
            const RayHit last = Physics2D::Raycast(eye.xy(), fov.dir.xy(), s.viewRadius, kWalls);
            ASSERT_EQ(static_cast<bool>(fov.hit), static_cast<bool>(last)) << "frame " << frame;
            EXPECT_EQ(fov.hit.point, last.point) << "frame " << frame;
            EXPECT_EQ(fov.hit.distance, last.distance) << "frame " << frame;
            EXPECT_EQ(fov.hit.collider.get(), last.collider.get()) << "frame " << frame;
            rebuilds = fov.rebuilds();  // a wall being destroyed brings one more
            Destroy(fresh.sceneObject());
        }
    }
}
