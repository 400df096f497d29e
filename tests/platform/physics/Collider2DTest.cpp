// Colliders: sizes scaled by the transform, bounds, nearest points, the body they ride on,
// and shapes too small to touch anything.
#include "PhysicsScene.h"

using namespace platform;
using testing_support::EngineTest;
using testing_support::MakeCharacter;
using testing_support::MakeObject;
using testing_support::MakeZone;
using testing_support::TriggerLog;

namespace {
void ExpectVec(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}
}  // namespace

TEST_F(EngineTest, Collider2D_BoundsAndClosestPointFollowTheTransform) {
    struct Case {
        const char* name;
        bool box;
        Vec2 size;  // box size, or (radius, unused)
        Vec2 offset;
        Vec2 position, scale;
        float rotation;
        Bounds bounds;
        Vec2 probe, nearest;
    } cases[] = {
        {"circle",
         false,
         {0.5f, 0},
         {0, 0},
         {1, 1},
         {1, 1},
         0,
         {{1, 1}, {1, 1}},
         {3, 1},
         {1.5f, 1}},
        {"circle, larger scale wins",
         false,
         {0.5f, 0},
         {0, 0},
         {0, 0},
         {2, 4},
         0,
         {{0, 0}, {4, 4}},
         {0, -5},
         {0, -2}},
        {"circle, scaled offset",
         false,
         {1, 0},
         {1, 0},
         {0, 0},
         {2, 2},
         0,
         {{2, 0}, {4, 4}},
         {2, 0.5f},
         {2, 0.5f}},  // inside: the point itself
        {"box", true, {2, 1}, {0, 0}, {0, 0}, {1, 1}, 0, {{0, 0}, {2, 1}}, {3, 3}, {1, 0.5f}},
        {"box, scaled per axis",
         true,
         {1, 1},
         {0.5f, 0},
         {0, 0},
         {4, 2},
         0,
         {{2, 0}, {4, 2}},
         {2, 5},
         {2, 1}},
        {"box, turned 90",
         true,
         {2, 1},
         {0, 0},
         {0, 0},
         {1, 1},
         90,
         {{0, 0}, {1, 2}},
         {0, 3},
         {0, 1}},
        {"box, turned 45",
         true,
         {1, 1},
         {0, 0},
         {0, 0},
         {1, 1},
         45,
         {{0, 0}, {1.41421f, 1.41421f}},
         {2, 0},
         {0.70711f, 0}},
    };
    for (const auto& c : cases) {
        auto& o = MakeObject(c.name, c.position, 0);
        o.transform().SetLocalScale({c.scale.x, c.scale.y, 1});
        o.transform().SetLocalEulerAngles({0, 0, c.rotation});
        Collider2D* col;
        if (c.box) {
            auto& b = o.AddComponent<BoxCollider2D>();
            b.SetSize(c.size);
            col = &b;
        } else {
            auto& circle = o.AddComponent<CircleCollider2D>();
            circle.SetRadius(c.size.x);
            col = &circle;
        }
        col->SetOffset(c.offset);
        Bounds b = col->bounds();
        ExpectVec(b.center, c.bounds.center, c.name);
        ExpectVec(b.size, c.bounds.size, c.name);
        ExpectVec(col->ClosestPoint(c.probe), c.nearest, c.name);
        EXPECT_TRUE(col->OverlapPoint(c.bounds.center)) << c.name;
        EXPECT_EQ(col->OverlapPoint(c.probe), c.probe == c.nearest) << c.name;
        // Moved with no physics step in between: bounds are read from the transform.
        o.transform().SetLocalPosition(o.transform().localPosition() + Vec3{10, 0, 0});
        ExpectVec(col->bounds().center, c.bounds.center + Vec2{10, 0}, c.name);
        Destroy(o);
    }
}

TEST_F(EngineTest, Collider2D_BoundsContainTheirEdges) {
    auto& zone = MakeZone("Inside", {0, 0}, {2, 2});
    Bounds b = zone.bounds();
    EXPECT_TRUE(b.Contains({1, 1}));
    EXPECT_TRUE(b.Contains({-1, 0}));
    EXPECT_FALSE(b.Contains({1.0001f, 0}));
    EXPECT_TRUE(b.Intersects(Bounds{{1.5f, 0}, {1, 1}}));
    EXPECT_FALSE(b.Intersects(Bounds{{1.6f, 0}, {1, 1}}));
}

TEST_F(EngineTest, Collider2D_RidesTheNearestBodyUpItsParents) {
    auto& rb = MakeCharacter("Bot", {0, 0});
    auto& child = MakeObject("Sensor", {0, 1}, 0, &rb.sceneObject());
    auto& childCircle = child.AddComponent<CircleCollider2D>();
    auto& loose = MakeObject("Loose", {5, 0}, 0).AddComponent<CircleCollider2D>();
    EXPECT_EQ(rb.GetComponent<CircleCollider2D>()->attachedRigidbody(), &rb);
    EXPECT_EQ(childCircle.attachedRigidbody(), &rb);
    EXPECT_EQ(loose.attachedRigidbody(), nullptr);
    // A body added later takes the collider over; its hit object becomes the body's object.
    auto& carrier = loose.sceneObject().AddComponent<Rigidbody2D>();
    RayHit hit = Physics2D::Raycast({3, 0}, {1, 0}, 5, Physics2D::kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.rigidbody.get(), &carrier);
    // Without its body it settles on a static body of its own again.
    Destroy(carrier);
    Step();
    EXPECT_EQ(loose.attachedRigidbody(), nullptr);
    hit = Physics2D::Raycast({3, 0}, {1, 0}, 5, Physics2D::kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider.get(), &loose);
    EXPECT_EQ(hit.rigidbody.get(), nullptr);
    EXPECT_EQ(hit.hitObject.get(), &loose.sceneObject());
}

TEST_F(EngineTest, Collider2D_ZeroSizeTouchesNothing) {
    // A hidden saw: radius 0 inside a body's reach; a collapsed spike box likewise.
    auto& bot = MakeCharacter("Bot", {0, 0}, 0.3f);
    bot.sceneObject().AddComponent<TriggerLog>(log);
    auto& saw = MakeObject("Saw", {0, 0}, 14).AddComponent<CircleCollider2D>();
    saw.SetTrigger(true);
    saw.SetRadius(0);
    auto& spikes = MakeZone("Spikes", {0.1f, 0}, {0, 0}, 14);
    Step(5);
    EXPECT_TRUE(log.empty());
    std::vector<Collider2D*> found;
    Physics2D::OverlapCircleAll({0, 0}, 1, found, 1u << 14);
    EXPECT_TRUE(found.empty());
    EXPECT_FALSE(Physics2D::Raycast({-1, 0}, {1, 0}, 2, 1u << 14));
    // Given a size they touch at once (in the next step).
    saw.SetRadius(0.5f);
    spikes.SetSize({0.5f, 0.5f});
    Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"Bot start Saw", "Bot start Spikes"}));
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 1, found, 1u << 14), 2);
    // Shrunk back to nothing, they really stop touching: that is an end, not a silent one.
    log.clear();
    saw.SetRadius(0);
    spikes.SetSize({0.5f, 0});
    Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"Bot end Saw", "Bot end Spikes"}));
}
