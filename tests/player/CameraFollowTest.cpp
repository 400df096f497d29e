#include "player/CameraFollow.h"

#include "PlayerFixture.h"
#include "platform/render/Camera.h"

namespace {

using namespace testing_support;

class CameraFollowTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        camera = &MakeFollowCamera();
        camera->sceneObject().AddComponent<platform::Camera>();
        c = MakePlayerCharacter({1, 1});
        c.controls->MainCamera = camera;
        auto& bot = platform::SceneObject::Create("Bot");
        bot.tag = "Enemy";
        bot.transform().SetLocalPosition({-5, 4});
        Step(1, 0.02);
    }
    long Steps() { return engine.clock().physicsSteps; }
    platform::Vec2 Cam() { return camera->transform().position().xy(); }

    game::CameraFollow* camera = nullptr;
    TestCharacter c;
};

TEST_F(CameraFollowTest, FollowsAtItsOwnDepth) {
    EXPECT_EQ(Cam(), (platform::Vec2{1, 1}));
    EXPECT_FLOAT_EQ(camera->zCoordinate, -10);
    EXPECT_FLOAT_EQ(camera->transform().position().z, -10);
}

TEST_F(CameraFollowTest, OneFlipPerTabPressInFramesOfZeroOneAndTwoSteps) {
    struct Case {
        double dt;
        long steps;
    };
    bool view = false;
    for (Case k : {Case{0.001, 0}, Case{0.025, 1}, Case{0.045, 2}}) {
        SCOPED_TRACE(k.steps);
        // Runs the step the last frames left half-done, so that this frame's count is k.steps.
        if (double left = engine.clock().accumulator; left > 0) Step(1, 0.02 - left + 1e-6);
        platform::Input::TapKey(platform::Key::Tab);
        long before = Steps();
        Step(1, k.dt);
        ASSERT_EQ(Steps() - before, k.steps);
        Step(3, 0.02);  // a press heard in a frame without steps flips at the next one
        view = !view;
        EXPECT_EQ(camera->EnemyView, view);
        EXPECT_EQ(Cam(), (view ? platform::Vec2{-5, 4} : platform::Vec2{1, 1}));
    }
}

TEST_F(CameraFollowTest, PinnedCameraStaysAndIgnoresTab) {
    camera->Set({3, -2, -10}, 2.5f);
    EXPECT_FLOAT_EQ(camera->GetComponent<platform::Camera>()->orthographicSize, 2.5f);
    platform::Input::TapKey(platform::Key::Tab);
    Step(5, 0.02);
    EXPECT_FALSE(camera->EnemyView);
    EXPECT_EQ(Cam(), (platform::Vec2{3, -2}));
}

TEST_F(CameraFollowTest, SpectatingWithNoBotLeftStaysOnTheTarget) {
    platform::Destroy(*platform::FindWithTag("Enemy"));
    Step(1, 0.02);
    platform::Input::TapKey(platform::Key::Tab);
    Step(2, 0.02);
    EXPECT_TRUE(camera->EnemyView);
    EXPECT_EQ(Cam(), (platform::Vec2{1, 1}));
}

}  // namespace
