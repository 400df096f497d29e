// The game scene's pause screen as the game builds it, pressed as a finger would.
#include <gtest/gtest.h>

#include <string>

#include "app/DumpUi.h"
#include "content/RoundSetup.h"
#include "content/Scenes.h"
#include "platform/Objects.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerHolder.h"
#include "profile/ProfileFixture.h"

using namespace platform;
using namespace testing_support;

namespace {

class GameMenusTest : public ProfileTest {
protected:
    void TearDown() override { game::TheRoundSetup() = {}; }

    /// A finger's press and release on the middle of the object named `name`, a frame each.
    void Tap(const std::string& name) {
        SceneObject* o = Find(name);
        ASSERT_TRUE(o) << name;
        Input::PressPointer(Canvas::CanvasToScreen(RectTransform::CanvasRect(*o).center()));
        Step();
        Input::ReleasePointer();
        Step();
    }
};

}  // namespace

// Paused, the screen over the round takes every press: a thumb resting on the stick must not
// steer the moment the round goes on.
TEST_F(GameMenusTest, ThePauseScreenTakesEveryPressUntilResumed) {
    game::TheRoundSetup().difficulty = 1;
    game::RegisterScenes();
    SceneManager::LoadSceneImmediately(game::kMainMenuScene);
    SceneManager::LoadSceneImmediately(game::kGameScene);
    game::PlayerHolder* holder = nullptr;
    ASSERT_TRUE(engine.StepUntil(
        [&] {
            holder = FindObjectOfType<game::PlayerHolder>();
            return holder && holder->player();
        },
        30 * 60));
    const Ref<Joystick> stick = holder->Joystick;
    ASSERT_TRUE(stick);

    Tap("PauseButton");
    SceneObject* overlay = Find("PauseOverlay");
    ASSERT_TRUE(overlay);
    EXPECT_EQ(Time::timeScale(), 0);
    for (const app::UiElement& e : app::ListUi()) {
        bool inside = false;
        for (const SceneObject* o = e.object; o && !inside; o = o->parent()) inside = o == overlay;
        EXPECT_TRUE(inside || !e.interactable) << e.object->name << " takes presses when paused";
    }
    const Rect r = RectTransform::CanvasRect(stick->sceneObject());
    Input::PressPointer(Canvas::CanvasToScreen(r.center()));
    Step();
    Input::MovePointer(Canvas::CanvasToScreen(r.center() + Vec2{0, r.height / 2}));
    Step();
    EXPECT_FALSE(stick->isHeld());
    EXPECT_EQ(stick->Direction(), Vec2{});
    Input::ReleasePointer();
    Step();

    Tap("ResumeButton");
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
    Input::PressPointer(Canvas::CanvasToScreen(r.center()));
    Step();
    Input::MovePointer(Canvas::CanvasToScreen(r.center() + Vec2{0, r.height / 2}));
    Step();
    EXPECT_TRUE(stick->isHeld()) << "the stick is back in the player's hands";
    Input::ReleasePointer();
    Step();
}
