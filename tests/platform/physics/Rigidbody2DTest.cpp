// Bodies: forces, impulses, damping, body types, simulation on/off, transform push and
// write-back, and walls that hold at the game's scale.
#include <cmath>

#include "PhysicsScene.h"

using namespace platform;
using testing_support::EngineTest;
using testing_support::MakeCharacter;
using testing_support::MakeWall;
using testing_support::Pos;
using testing_support::Pusher;

namespace {
constexpr double kStep = 0.02;  // one frame = one physics step
}

TEST_F(EngineTest, Rigidbody2D_ForceAcceleratesOverSteps) {
    struct Case {
        float mass;
        Vec2 force;
    } cases[] = {{1, {2, 0}}, {2, {2, 0}}, {0.5f, {0, -1}}};
    for (auto c : cases) {
        auto& rb = MakeCharacter("Body", {0, 0});
        rb.SetMass(c.mass);
        rb.sceneObject().AddComponent<Pusher>(c.force);
        Step(50, kStep);
        // Semi-implicit Euler over 50 steps of 0.02 s: v = a t, x = a dt^2 (1 + ... + 50).
        Vec2 a = c.force / c.mass;
        EXPECT_NEAR(rb.velocity().x, a.x, 1e-4f);
        EXPECT_NEAR(rb.velocity().y, a.y, 1e-4f);
        EXPECT_NEAR(Pos(rb).x, a.x * 0.0004f * 1275, 1e-3f);
        EXPECT_NEAR(Pos(rb).y, a.y * 0.0004f * 1275, 1e-3f);
        Destroy(rb.sceneObject());
        Step(1, kStep);
    }
}

TEST_F(EngineTest, Rigidbody2D_ImpulseChangesVelocityAtOnce) {
    // A dash: up axis times the impulse, on bodies of different mass.
    for (float mass : {1.f, 2.f}) {
        auto& rb = MakeCharacter("Dasher", {0, 0});
        rb.SetMass(mass);
        rb.AddForce({0, 2}, ForceMode2D::Impulse);
        EXPECT_FLOAT_EQ(rb.velocity().y, 2 / mass);
        EXPECT_FLOAT_EQ(rb.velocity().x, 0);
        Destroy(rb.sceneObject());
        Step(1, kStep);
    }
}

TEST_F(EngineTest, Rigidbody2D_LinearDragDampsEachStep) {
    for (float drag : {0.f, 1.f, 5.f}) {
        auto& rb = MakeCharacter("Body", {0, 0});
        rb.SetLinearDrag(drag);
        rb.SetVelocity({3, 0});
        Step(10, kStep);
        EXPECT_NEAR(rb.velocity().x, 3 * std::pow(1 / (1 + 0.02f * drag), 10.f), 1e-4f) << drag;
        Destroy(rb.sceneObject());
        Step(1, kStep);
    }
}

TEST_F(EngineTest, Rigidbody2D_BodyTypesMoveAsTheySay) {
    struct Case {
        RigidbodyType2D type;
        bool movesByVelocity, movesByForce;
    } cases[] = {{RigidbodyType2D::Dynamic, true, true},
                 {RigidbodyType2D::Kinematic, true, false},
                 {RigidbodyType2D::Static, false, false}};
    for (auto c : cases) {
        auto& byVelocity = MakeCharacter("V", {0, 0});
        auto& byForce = MakeCharacter("F", {0, 5});
        for (Rigidbody2D* rb : {&byVelocity, &byForce}) rb->SetBodyType(c.type);
        byVelocity.SetVelocity({1, 0});
        byForce.sceneObject().AddComponent<Pusher>(Vec2{10, 0});
        Step(25, kStep);
        EXPECT_EQ(Pos(byVelocity).x > 0.4f, c.movesByVelocity) << static_cast<int>(c.type);
        EXPECT_EQ(Pos(byForce).x > 0.4f, c.movesByForce) << static_cast<int>(c.type);
        Destroy(byVelocity.sceneObject());
        Destroy(byForce.sceneObject());
        Step(1, kStep);
    }
}

TEST_F(EngineTest, Rigidbody2D_TransformChangesArePushedBeforeTheStep) {
    auto& rb = MakeCharacter("Body", {0, 0});
    rb.SetVelocity({1, 0});
    Step(1, kStep);
    // Teleport and turn through the transform: the body continues from there, velocity kept.
    rb.transform().SetPosition({5, 5, 0});
    rb.transform().SetRotationZ(90);
    Step(1, kStep);
    EXPECT_NEAR(rb.position().x, 5.02f, 1e-5f);
    EXPECT_NEAR(rb.position().y, 5, 1e-5f);
    EXPECT_NEAR(rb.rotation(), 90, 1e-4f);
    EXPECT_NEAR(Pos(rb).x, 5.02f, 1e-5f);
    EXPECT_NEAR(rb.transform().rotationZ(), 90, 1e-4f);
}

TEST_F(EngineTest, Rigidbody2D_WritesBackUnderAParentAndKeepsDepth) {
    auto& parent = SceneObject::Create("Maze");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    auto& rb = MakeCharacter("Body", {0, 0});
    rb.transform().SetParent(&parent, false);
    rb.transform().SetLocalPosition({0, 0, -1});
    rb.SetVelocity({1, 0});  // world units, whatever the parent
    Step(50, kStep);
    EXPECT_NEAR(rb.transform().position().x, 11, 1e-4f);
    EXPECT_NEAR(rb.transform().position().y, 0, 1e-4f);
    EXPECT_FLOAT_EQ(rb.transform().position().z, -1);
}

TEST_F(EngineTest, Rigidbody2D_SimulationOffFreezesAndHides) {
    auto& rb = MakeCharacter("Body", {0, 0});
    rb.SetVelocity({1, 0});
    Step(10, kStep);
    float x = Pos(rb).x;
    rb.SetSimulated(false);
    Step(10, kStep);
    EXPECT_FLOAT_EQ(Pos(rb).x, x);
    EXPECT_EQ(Physics2D::OverlapCircle({x, 0}, 0.1f, Physics2D::kAllLayers), nullptr);
    // Back on: it goes on with the velocity it had.
    rb.SetSimulated(true);
    Step(10, kStep);
    EXPECT_NEAR(Pos(rb).x, x + 0.2f, 1e-4f);
    EXPECT_NE(Physics2D::OverlapCircle(Pos(rb), 0.1f, Physics2D::kAllLayers), nullptr);
}

TEST_F(EngineTest, Rigidbody2D_SettingsGivenBeforeTheBodyExistsAreKept) {
    // A component ahead of the body on its object sets velocity while the object is built.
    struct Launcher : Component {
        void OnCreate() override {
            auto* rb = GetComponent<Rigidbody2D>();
            rb->SetVelocity({0, 1});
            rb->AddForce({1, 0}, ForceMode2D::Impulse);
        }
    };
    auto& o = SceneObject::Create("Wave");
    o.SetActive(false);
    o.AddComponent<Launcher>();
    auto& rb = o.AddComponent<Rigidbody2D>();
    o.AddComponent<CircleCollider2D>();
    o.SetActive(true);
    EXPECT_FLOAT_EQ(rb.velocity().x, 1);
    EXPECT_FLOAT_EQ(rb.velocity().y, 1);
    Step(50, kStep);
    EXPECT_NEAR(Pos(rb).x, 1, 1e-4f);
    EXPECT_NEAR(Pos(rb).y, 1, 1e-4f);
}

TEST_F(EngineTest, Rigidbody2D_BodiesAtRestNeverFallAsleep) {
    // A wall switched on over a character that has stood still for seconds must still push it
    // out: a sleeping body would stay stuck in it.
    auto& rb = MakeCharacter("Player", {0, 0}, 0.2f);
    Step(250, kStep);
    MakeWall({0.25f, 0}, {0.2f, 2});
    Step(25, kStep);
    EXPECT_LT(Pos(rb).x, 0.15f - 0.2f + 0.01f);
}

TEST_F(EngineTest, Rigidbody2D_MassMustBePositive) {
    auto& rb = MakeCharacter("Body", {0, 0});
    EXPECT_THROW(rb.SetMass(0), std::invalid_argument);
    EXPECT_THROW(rb.SetMass(-1), std::invalid_argument);
    EXPECT_FLOAT_EQ(rb.mass(), 1);
}

// A corridor one cell (2 units) long per tile, walls 0.2 thick, closed by an end wall at x = 8.
class CorridorTest : public EngineTest {
protected:
    void BuildCorridor(float wallThickness) {
        for (int i = 0; i < 5; ++i) {
            // Flush, slightly overlapping tiles, as the maze builds its walls.
            MakeWall({i * 2.f - 1, 0.5f}, {2.05f, 0.2f});
            MakeWall({i * 2.f - 1, -0.5f}, {2.05f, 0.2f});
        }
        endFace = 8;
        MakeWall({endFace + wallThickness / 2, 0}, {wallThickness, 1.2f});
    }
    float endFace = 0;
};

TEST_F(CorridorTest, Rigidbody2D_ForceDrivenCircleStopsAtTheWall) {
    struct Case {
        float radius, force, wall;
    } cases[] = {
        {0.15f, 5, 0.2f},
        {0.2f, 20, 0.2f},
        {0.25f, 100, 0.1f},
        {0.2f, 400, 0.05f},
    };
    for (auto c : cases) {
        BuildCorridor(c.wall);
        auto& rb = MakeCharacter("Runner", {-1, 0}, c.radius);
        rb.sceneObject().AddComponent<Pusher>(Vec2{c.force, 0});
        float furthest = -1, topSpeed = 0;
        for (int i = 0; i < 300; ++i) {
            Step(1, kStep);
            furthest = std::max(furthest, Pos(rb).x);
            topSpeed = std::max(topSpeed, rb.velocity().x);
        }
        SCOPED_TRACE(testing::Message()
                     << "radius " << c.radius << " force " << c.force << " top speed " << topSpeed);
        EXPECT_LE(furthest + c.radius, endFace + 0.005f);   // never through, never into
        EXPECT_GE(Pos(rb).x + c.radius, endFace - 0.011f);  // rests on the polygon skin
        EXPECT_NEAR(Pos(rb).y, 0, 1e-3f);
        engine.ForEachObject([](SceneObject& o) { Destroy(o); });
        Step(1, kStep);
    }
}

TEST_F(CorridorTest, Rigidbody2D_CharactersSlideAlongTiledWalls) {
    // Pressed into the lower wall while pushed along it: the tile seams must not stop them.
    for (float radius : {0.1f, 0.2f, 0.3f}) {
        BuildCorridor(0.2f);
        auto& rb = MakeCharacter("Slider", {-1.5f, 0}, radius);
        rb.sceneObject().AddComponent<Pusher>(Vec2{3, -3});
        Step(150, kStep);
        EXPECT_GT(Pos(rb).x, 5) << radius;  // past three seams
        EXPECT_NEAR(Pos(rb).y, -0.4f + radius, 0.02f) << radius;
        engine.ForEachObject([](SceneObject& o) { Destroy(o); });
        Step(1, kStep);
    }
}

TEST_F(EngineTest, Rigidbody2D_LayerMatrixDecidesWhatBlocks) {
    for (bool ignore : {false, true}) {
        MakeWall({1, 0}, {0.2f, 2});
        auto& rb = MakeCharacter("Player", {0, 0}, 0.2f, testing_support::kPlayerLayer);
        Physics2D::IgnoreLayerCollision(testing_support::kPlayerLayer, testing_support::kWallsLayer,
                                        ignore);
        rb.SetVelocity({2, 0});
        Step(50, kStep);
        EXPECT_EQ(Pos(rb).x > 1.5f, ignore);
        engine.ForEachObject([](SceneObject& o) { Destroy(o); });
        Step(1, kStep);
    }
}

TEST_F(EngineTest, Rigidbody2D_ChildCollidersRideTheBody) {
    auto& rb = MakeCharacter("Body", {0, 0});
    auto& arm =
        testing_support::MakeObject("Arm", {1, 0}, testing_support::kBotsLayer, &rb.sceneObject());
    auto& armBox = arm.AddComponent<BoxCollider2D>();
    armBox.SetSize({0.2f, 0.2f});
    EXPECT_EQ(armBox.attachedRigidbody(), &rb);
    MakeWall({2, 0}, {0.2f, 2});
    rb.SetVelocity({2, 0});
    Step(50, kStep);
    // The arm reaches the wall first: the body stops about one unit short of it.
    EXPECT_NEAR(Pos(rb).x, 2 - 0.1f - 0.1f - 1, 0.02f);
}
