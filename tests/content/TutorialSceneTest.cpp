// The tutorial scene as the game builds it: the stored character at the start, the lessons in
// order along the corridor, seven coins inside the coin lesson's fence, and a way out.
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "platform/Content.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "profile/ProfileFixture.h"
#include "round/Coin.h"
#include "scenes/TutorialExit.h"
#include "scenes/TutorialFinish.h"
#include "scenes/TutorialTriggers.h"

using namespace platform;
using namespace testing_support;

TEST_F(ProfileTest, TutorialScene_LessonsInOrderAndSevenCoinsInsideTheFence) {
    game::RegisterScenes();
    SceneManager::LoadSceneImmediately(game::kMainMenuScene);
    SceneManager::LoadScene(game::kTutorialScene);
    Step();

    SceneObject* player = FindWithTag("Player");
    ASSERT_TRUE(player) << "the stored character is spawned at the start";
    EXPECT_LT(player->transform().position().y,
              FindObjectOfType<game::TutorialExit>()->transform().position().y);
    EXPECT_TRUE(FindObjectOfType<game::StartTutorialTrigger>());

    auto* coins = FindObjectOfType<game::FirstTutorialTrigger>();
    auto* texts = FindObjectOfType<game::SecondTutorialTrigger>();
    auto* bot = FindObjectOfType<game::ThirdTutorialTrigger>();
    auto* exit = FindObjectOfType<game::TutorialExit>();
    ASSERT_TRUE(coins && texts && bot && exit);
    const float y0 = coins->transform().position().y, y1 = texts->transform().position().y,
                y2 = bot->transform().position().y, y3 = exit->transform().position().y;
    EXPECT_LT(player->transform().position().y, y0);
    EXPECT_LT(y0, y1);
    EXPECT_LT(y1, y2);
    EXPECT_LT(y2, y3);

    auto f = ContentFile::Load("tutorial");
    const float offset = -f.Get<std::vector<float>>("lessons/exit/at")[1];  // the exit is at 0
    const float behind = f.Get<float>("lessons/coins/behind") + offset;
    const float ahead = f.Get<float>("lessons/coins/ahead") + offset;
    auto all = FindObjectsOfType<game::Coin>();
    ASSERT_EQ(all.size(), 7u) << "the coin lesson opens at seven";
    for (auto* coin : all) {
        const float y = coin->transform().position().y;
        EXPECT_GT(y, behind);
        EXPECT_LT(y, ahead);
        EXPECT_GT(y, y0) << "beyond the lesson's trigger, inside its fence";
    }
}

// Leaving early, in the middle of a text that stopped time, or reaching the exit: the menu
// follows at normal speed either way; at the exit a last text says it is over.
TEST_F(ProfileTest, TutorialScene_SkipOrExitLeadsBackToTheMenu) {
    game::RegisterScenes();
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skipped" : "to the exit");
        SceneManager::LoadSceneImmediately(game::kMainMenuScene);
        SceneManager::LoadSceneImmediately(game::kTutorialScene);
        Step(30);
        ASSERT_EQ(Time::timeScale(), 0) << "the first text is being read";
        if (skip) {
            SceneObject* button = Find("SkipButton");
            ASSERT_TRUE(button);
            button->GetComponent<Button>()->onClick.Invoke();
        } else {
            ASSERT_TRUE(engine.StepUntil([] { return Time::timeScale() == 1; }, 10 * 60));
            SceneObject* player = FindWithTag("Player");
            ASSERT_TRUE(player);
            player->transform().SetPosition(
                FindObjectOfType<game::TutorialExit>()->transform().position());
            Step(2);
            EXPECT_TRUE(Find("finishText1")) << "the last text shows";
        }
        ASSERT_TRUE(engine.StepUntil(
            [] { return SceneManager::GetActiveScene().buildIndex() == game::kMainMenuScene; },
            5 * 60));
        EXPECT_EQ(Time::timeScale(), 1);
    }
}
