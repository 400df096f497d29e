#include "player/PlayerControls.h"

#include "../platform/ui/UiFixture.h"
#include "PlayerFixture.h"
#include "platform/render/Camera.h"
#include "platform/ui/Joystick.h"

namespace {

using namespace testing_support;
using platform::Vec2;

constexpr double kStep = 0.02;  // one physics step per frame
constexpr Vec2 kStickAt{-200, -600};

class PlayerControlsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Low on the screen, away from the character in the middle.
        stickObject = &Element("Joystick", kStickAt, {400, 400});
        stick = &stickObject->AddComponent<platform::Joystick>();
        camera = &MakeFollowCamera();
        // 15 units over 960 pixels: one pixel is 1/64 unit, so pointer maths is exact.
        camera->sceneObject().AddComponent<platform::Camera>().orthographicSize = 7.5f;
        c = MakePlayerCharacter();
        c.rb->SetMass(1);
        c.controls->ForceApplied = 10;
        c.controls->MainCamera = camera;
        c.controls->joystick = stick;
    }
    /// Holds the stick deflected by `d` (radius 200 canvas units).
    void HoldStick(Vec2 d) {
        Press(Centre() + kStickAt);
        Move(Centre() + kStickAt + d * 200);
    }
    long Steps() { return engine.clock().physicsSteps; }
    /// Screen pixel `offset` pixels from the screen centre, where the camera looks.
    static Vec2 Pixel(Vec2 offset) { return Vec2{270, 480} + offset; }

    platform::SceneObject* stickObject = nullptr;
    platform::Joystick* stick = nullptr;
    game::CameraFollow* camera = nullptr;
    TestCharacter c;
};

TEST_F(PlayerControlsTest, JoystickPushesUnnormalisedAndFacesThePush) {
    struct Case {
        Vec2 stick;
        Vec2 velocity;  // after one step from rest: d x ForceApplied x step / mass
        float rotationZ;
    };
    const Case cases[] = {
        {{1, 0}, {0.2f, 0}, -90},
        {{-1, 0}, {-0.2f, 0}, 90},
        {{0, -1}, {0, -0.2f}, 180},
        {{0, 0.5f}, {0, 0.1f}, 0},
    };
    c.controls->m_JoystickControl = true;
    c.controls->dragRate = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.stick.x << "," << k.stick.y);
        c.rb->SetVelocity({});
        c.object->transform().SetRotationZ(45);
        HoldStick(k.stick);
        Step(1, kStep);  // the press reaches the stick
        c.rb->SetVelocity({});
        long before = Steps();
        Step(1, kStep);
        ASSERT_EQ(Steps() - before, 1);
        EXPECT_NEAR(c.rb->velocity().x, k.velocity.x, 1e-4);
        EXPECT_NEAR(c.rb->velocity().y, k.velocity.y, 1e-4);
        EXPECT_NEAR(c.object->transform().rotationZ(), k.rotationZ, 1e-3);
        Release();
        Step(1, kStep);
    }
}

TEST_F(PlayerControlsTest, DeflectionAtTheDeadZoneOnlyDamps) {
    c.controls->m_JoystickControl = true;
    c.controls->dragRate = 0.5f;
    c.object->transform().SetRotationZ(30);
    HoldStick({0.05f, 0});
    Step(1, kStep);
    ASSERT_EQ(stick->Direction().Length(), game::PlayerControls::kDeadZone);
    c.rb->SetVelocity({0, 2});
    Step(1, kStep);
    EXPECT_NEAR(c.rb->velocity().x, 0, 1e-6);
    EXPECT_NEAR(c.rb->velocity().y, 1, 1e-5);
    EXPECT_NEAR(c.object->transform().rotationZ(), 30, 1e-4);
}

TEST_F(PlayerControlsTest, DragRateOneKeepsAllVelocityAndTheSmallestNearlyStops) {
    struct Case {
        float dragRate;
        float speedAfter;
    };
    c.controls->m_JoystickControl = true;
    for (Case k : {Case{1, 2}, Case{0.0001f, 0.0002f}}) {
        SCOPED_TRACE(k.dragRate);
        c.controls->dragRate = k.dragRate;
        c.rb->SetVelocity({2, 0});
        Step(1, kStep);
        EXPECT_NEAR(c.rb->velocity().x, k.speedAfter, 1e-5);
    }
}

TEST_F(PlayerControlsTest, TouchEngagesAtExactlyTheReachAndPushesFromTheNextStep) {
    c.object->transform().SetLocalScale({0.125f, 0.125f, 1});  // reach 8 pixels here
    c.controls->dragRate = 1;
    platform::Input::PressPointer(Pixel({8, 0}));
    Step(1, kStep);
    EXPECT_TRUE(c.controls->Clicked);
    EXPECT_EQ(c.rb->velocity(), (Vec2{0, 0}));  // no force on the engaging step
    Step(1, kStep);
    EXPECT_NEAR(c.rb->velocity().x, 0.2f, 1e-4);  // full strength, whatever the distance
    EXPECT_NEAR(c.object->transform().rotationZ(), -90, 1e-3);
    // Engaged, it steers wherever the finger goes.
    platform::Input::MovePointer(Pixel({0, 300}));
    c.rb->SetVelocity({});
    Step(1, kStep);
    EXPECT_NEAR(c.rb->velocity().y, 0.2f, 1e-3);
    platform::Input::ReleasePointer();
    Step(1, kStep);
    EXPECT_FALSE(c.controls->Clicked);
}

TEST_F(PlayerControlsTest, TouchOutsideTheReachNeverEngagesUntilTheFingerArrives) {
    c.object->transform().SetLocalScale({0.125f, 0.125f, 1});
    platform::Input::PressPointer(Pixel({9, 0}));
    Step(5, kStep);
    EXPECT_FALSE(c.controls->Clicked);
    EXPECT_EQ(c.rb->velocity(), (Vec2{0, 0}));
    platform::Input::MovePointer(Pixel({0, -4}));
    Step(1, kStep);
    EXPECT_TRUE(c.controls->Clicked);
}

TEST_F(PlayerControlsTest, PressOnTheJoystickDoesNotSteerByTouch) {
    c.object->transform().SetLocalScale({10, 10, 1});  // a reach that covers the stick
    HoldStick({0, 0});
    Step(3, kStep);
    EXPECT_FALSE(c.controls->Clicked);
}

TEST_F(PlayerControlsTest, WithoutCanMoveNeitherSteersNorDampsButTheCameraFollows) {
    c.controls->m_JoystickControl = true;
    c.controls->dragRate = 0.5f;
    c.controls->CanMove = false;
    HoldStick({1, 0});
    Step(1, kStep);
    c.rb->SetVelocity({0, 1});
    Step(10, kStep);
    EXPECT_NEAR(c.rb->velocity().x, 0, 1e-6);
    EXPECT_NEAR(c.rb->velocity().y, 1, 1e-5);
    Vec2 at = c.object->transform().position().xy();
    Vec2 cam = camera->transform().position().xy();
    EXPECT_NEAR(at.y, 0.2f, 1e-3);
    // The camera trails the body by the step it made after the camera moved.
    EXPECT_NEAR(cam.y, at.y - 0.02f, 1e-3);
    EXPECT_FLOAT_EQ(camera->transform().position().z, -10);
}

TEST_F(PlayerControlsTest, WithoutMainCameraNothingHappens) {
    c.controls->m_JoystickControl = true;
    c.controls->dragRate = 0.5f;
    c.controls->MainCamera = nullptr;
    HoldStick({1, 0});
    Step(1, kStep);
    c.rb->SetVelocity({0, 1});
    Step(1, kStep);
    EXPECT_NEAR(c.rb->velocity().y, 1, 1e-5);  // not damped
    EXPECT_NEAR(c.rb->velocity().x, 0, 1e-6);  // not pushed
    EXPECT_FLOAT_EQ(camera->transform().position().y, 0);
}

}  // namespace
