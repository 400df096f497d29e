// The game scene's own controls over the round, pressed as a finger would.
#include <gtest/gtest.h>

#include <string>

#include "TapControl.h"
#include "content/RoundSetup.h"
#include "content/Scenes.h"
#include "platform/Objects.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "player/CameraFollow.h"
#include "player/PlayerHolder.h"
#include "profile/ProfileFixture.h"

using namespace platform;
using namespace testing_support;

namespace {

class GameMenusTest : public ProfileTest {
protected:
    void TearDown() override { game::TheRoundSetup() = {}; }

    /// Main menu, then a round at difficulty 1 until the player stands in the maze.
    void StartRound() {
        game::TheRoundSetup().difficulty = 1;
        game::RegisterScenes();
        SceneManager::LoadSceneImmediately(game::kMainMenuScene);
        SceneManager::LoadSceneImmediately(game::kGameScene);
        ASSERT_TRUE(engine.StepUntil(
            [&] {
                holder = FindObjectOfType<game::PlayerHolder>();
                return holder && holder->player();
            },
            30 * 60));
    }
    void Tap(const std::string& name) { TapControl(engine, name); }
    Vec2 CameraAt() const { return camera->transform().position().xy(); }

    game::PlayerHolder* holder = nullptr;
    game::CameraFollow* camera = nullptr;
};

}  // namespace

// A phone has no Tab key: the watch control does its job, a rival's view and back.
TEST_F(GameMenusTest, TheWatchControlSwitchesTheViewToARivalAndBack) {
    StartRound();
    camera = FindObjectOfType<game::CameraFollow>();
    ASSERT_TRUE(camera);
    Tap("SpectateButton");
    Step(2);
    ASSERT_TRUE(camera->EnemyView);
    ASSERT_TRUE(camera->Enemy.alive());
    EXPECT_LT(Vec2::Distance(CameraAt(), camera->Enemy->transform().position().xy()), 0.1f);
    Tap("SpectateButton");
    Step(2);
    EXPECT_FALSE(camera->EnemyView);
    EXPECT_LT(Vec2::Distance(CameraAt(), holder->player()->transform().position().xy()), 0.1f);
}
