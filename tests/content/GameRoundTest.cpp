// A whole round through the real scenes: the player steered into the exit is paid once on the
// results screen, and the main menu follows.
#include <gtest/gtest.h>

#include "content/RoundSetup.h"
#include "content/Scenes.h"
#include "platform/Objects.h"
#include "platform/ads/FakeAdService.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerDeath.h"
#include "player/PlayerHealth.h"
#include "player/PlayerHolder.h"
#include "profile/MoneyManager.h"
#include "profile/ProfileFixture.h"
#include "round/InfoHolder.h"
#include "round/RoundMoney.h"

using namespace platform;
using namespace testing_support;

namespace {

int ActiveScene() {
    return SceneManager::GetActiveScene().buildIndex();
}

/// A finger's press and release on the control named `name`, a frame each.
void Click(Engine& engine, const std::string& name) {
    SceneObject* control = Find(name);
    ASSERT_TRUE(control) << name << " is not on screen";
    Input::PressPointer(Canvas::CanvasToScreen(RectTransform::CanvasRect(*control).center()));
    engine.StepFrames(1);
    Input::ReleasePointer();
    engine.StepFrames(1);
}

/// Main menu, then the game scene at difficulty 1 until the player stands in the maze.
game::PlayerHolder* StartRound(Engine& engine) {
    game::TheRoundSetup() = {};
    game::TheRoundSetup().difficulty = 1;
    game::RegisterScenes();
    SceneManager::LoadSceneImmediately(game::kMainMenuScene);
    SceneManager::LoadSceneImmediately(game::kGameScene);
    game::PlayerHolder* holder = nullptr;
    engine.StepUntil(
        [&] {
            holder = FindObjectOfType<game::PlayerHolder>();
            return holder && holder->player();
        },
        30 * 60);
    return holder && holder->player() ? holder : nullptr;
}

/// Holds the joystick deflected towards `direction`, as a thumb would.
void Steer(const Joystick& stick, Vec2 direction) {
    const Rect r = RectTransform::CanvasRect(stick.sceneObject());
    const float radius = std::min(r.width, r.height) / 2;
    Input::PressPointer(Canvas::CanvasToScreen(r.center()));
    Input::MovePointer(Canvas::CanvasToScreen(r.center() + direction * radius));
}

}  // namespace

TEST_F(ProfileTest, GameRound_SteeringIntoTheExitBanksTheRoundOnceAndReturnsToTheMenu) {
    game::PlayerHolder* holder = StartRound(engine);
    ASSERT_TRUE(holder);
    const uint32_t walletBefore = FindObjectOfType<game::MoneyManager>()->Money();
    SceneObject& player = *holder->player();
    const int bonus = player.GetComponent<game::PlayerHealth>()->MaxHealth;
    const Ref<Joystick> stick = holder->Joystick;
    ASSERT_TRUE(stick);

    // Into the open centre room, a cell's width from the exit, then steered onto it.
    player.transform().SetPosition({1.2f, 1.2f, 0});
    uint32_t roundMoney = 0;
    const bool escaped = engine.StepUntil(
        [&] {
            if (ActiveScene() != game::kGameScene) return true;
            roundMoney = FindObjectOfType<game::RoundMoney>()->Money();
            Steer(*stick, Vec2{-1, -1}.Normalized());
            return false;
        },
        10 * 30);
    Input::ReleasePointer();
    ASSERT_TRUE(escaped) << "the player never reached the exit";
    ASSERT_EQ(ActiveScene(), game::kResultsScene);
    auto* outcome = FindObjectOfType<game::InfoHolder>();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->playerState, game::InfoHolder::PlayerTypes::Escaped);
    EXPECT_EQ(outcome->Money, static_cast<int32_t>(roundMoney));

    ASSERT_TRUE(engine.StepUntil([] { return ActiveScene() == game::kMainMenuScene; }, 10 * 30));
    EXPECT_EQ(FindObjectOfType<game::MoneyManager>()->Money(),
              walletBefore + roundMoney + static_cast<uint32_t>(bonus));
    // Back on the menu, nothing more is paid.
    Step(60);
    EXPECT_EQ(FindObjectOfType<game::MoneyManager>()->Money(),
              walletBefore + roundMoney + static_cast<uint32_t>(bonus));
}

TEST_F(ProfileTest, GameRound_TheOfferRevivesOnceAndTheSecondDeathEndsTheRoundUnpaid) {
    auto& ads = static_cast<FakeAdService&>(AdService::Install(std::make_unique<FakeAdService>()));
    game::PlayerHolder* holder = StartRound(engine);
    ASSERT_TRUE(holder);
    const uint32_t walletBefore = FindObjectOfType<game::MoneyManager>()->Money();
    SceneObject& player = *holder->player();
    auto* health = player.GetComponent<game::PlayerHealth>();

    health->Damage(1000);
    Step(3 * 60 + 2);
    Click(engine, "Watch Advert");
    Step(10);
    EXPECT_EQ(ads.shown.size(), 1u);
    EXPECT_EQ(health->Health(), health->MaxHealth) << "revived";
    EXPECT_TRUE(Find("Joystick")) << "the controls are back";

    health->Damage(1000);
    Step(3 * 60 + 2);
    EXPECT_NE(ActiveScene(), game::kGameScene) << "no second offer: the round ended";
    ASSERT_TRUE(engine.StepUntil([] { return ActiveScene() == game::kResultsScene; }, 10));
    ASSERT_TRUE(FindObjectOfType<game::InfoHolder>());
    EXPECT_EQ(FindObjectOfType<game::InfoHolder>()->playerState,
              game::InfoHolder::PlayerTypes::Died);
    ASSERT_TRUE(engine.StepUntil([] { return ActiveScene() == game::kMainMenuScene; }, 12 * 30));
    EXPECT_EQ(FindObjectOfType<game::MoneyManager>()->Money(), walletBefore)
        << "a death pays nothing";
}

TEST_F(ProfileTest, GameRound_DecliningTheOfferEndsTheRoundAsADeath) {
    game::PlayerHolder* holder = StartRound(engine);
    ASSERT_TRUE(holder);
    holder->player()->GetComponent<game::PlayerHealth>()->Damage(1000);
    Step(3 * 60 + 2);
    Click(engine, "Decline");
    ASSERT_EQ(ActiveScene(), game::kResultsScene);
    EXPECT_EQ(FindObjectOfType<game::InfoHolder>()->playerState,
              game::InfoHolder::PlayerTypes::Died);
}
