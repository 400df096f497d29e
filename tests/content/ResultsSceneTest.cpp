// The results screen as the game builds it, entered with the outcome a round carries out.
#include <gtest/gtest.h>

#include "content/RoundSetup.h"
#include "content/Scenes.h"
#include "platform/render/Light2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "player/PlayerHealth.h"
#include "profile/ProfileFixture.h"
#include "round/CharacterPlace.h"
#include "round/EndGameMoneyManager.h"
#include "round/InfoHolder.h"

using namespace platform;
using namespace testing_support;
using game::InfoHolder;

namespace {

/// The main menu's profile, then a round's outcome carried into the results screen; returns
/// the wallet's money before the results.
uint32_t EnterResults(InfoHolder::PlayerTypes outcome, int32_t coins) {
    game::RegisterScenes();
    SceneManager::LoadSceneImmediately(game::kMainMenuScene);
    const uint32_t before = FindObjectOfType<game::MoneyManager>()->Money();
    auto& carried = SceneObject::Create("InfoHolder");
    auto& holder = carried.AddComponent<InfoHolder>();
    holder.playerState = outcome;
    holder.Money = coins;
    SurviveSceneLoads(carried);
    SceneManager::LoadSceneImmediately(game::kResultsScene);
    return before;
}

}  // namespace

TEST_F(ProfileTest, ResultsScene_ShowsTheOutcomeAndBanksOnlyAnEscape) {
    struct Case {
        InfoHolder::PlayerTypes outcome;
        bool escaped;
    };
    for (Case k : {Case{InfoHolder::PlayerTypes::Escaped, true},
                   Case{InfoHolder::PlayerTypes::Died, false}}) {
        SCOPED_TRACE(k.escaped ? "escaped" : "died");
        const uint32_t walletBefore = EnterResults(k.outcome, 10);

        auto* place = FindObjectOfType<game::CharacterPlace>();
        ASSERT_TRUE(place);
        EXPECT_EQ(place->EscapedText->activeSelf(), k.escaped);
        EXPECT_EQ(place->DiedText->activeSelf(), !k.escaped);
        EXPECT_EQ(place->Cross->activeSelf(), !k.escaped);
        const Color lit = k.escaped ? place->EscapedColor : place->DiedColor;
        EXPECT_EQ(place->light1->color, lit);
        EXPECT_EQ(place->light2->color, lit);

        // The chosen character's look, from the copy the profile has just rebuilt.
        SceneObject* profile = Find("Data");
        ASSERT_TRUE(profile);
        ASSERT_FALSE(profile->children().empty());
        const SceneObject& stored = *profile->children().front();
        auto* storedLook = stored.GetComponentInChildren<SpriteRenderer>(true);
        ASSERT_TRUE(storedLook);
        EXPECT_EQ(place->GetComponent<SpriteRenderer>()->sprite, storedLook->sprite);
        EXPECT_EQ(place->GetComponent<SpriteRenderer>()->color, storedLook->color);
        auto* health = stored.GetComponent<game::PlayerHealth>();
        const int bonus = health ? health->MaxHealth : 0;

        auto* money = FindObjectOfType<game::EndGameMoneyManager>();
        ASSERT_TRUE(money);
        EXPECT_EQ(money->collected->text, "10");
        EXPECT_EQ(money->character->text, "+" + std::to_string(k.escaped ? bonus : 0));

        ASSERT_TRUE(engine.StepUntil(
            [] { return SceneManager::GetActiveScene().buildIndex() == 0; }, 9 * 30));
        EXPECT_EQ(FindObjectOfType<game::MoneyManager>()->Money(),
                  walletBefore + (k.escaped ? 10u + static_cast<uint32_t>(bonus) : 0u));
        Step();
    }
}

TEST_F(ProfileTest, ResultsScene_WithNoOutcomeCarriedInShowsTheDeathLookAndPaysNothing) {
    game::RegisterScenes();
    SceneManager::LoadSceneImmediately(game::kMainMenuScene);
    const uint32_t before = FindObjectOfType<game::MoneyManager>()->Money();
    SceneManager::LoadSceneImmediately(game::kResultsScene);
    auto* place = FindObjectOfType<game::CharacterPlace>();
    ASSERT_TRUE(place);
    EXPECT_TRUE(place->DiedText->activeSelf());
    EXPECT_TRUE(place->Cross->activeSelf());
    EXPECT_FALSE(place->EscapedText->activeSelf());
    EXPECT_EQ(place->light1->color, place->DiedColor);
    // Two one-second pauses and no count, then the menu.
    ASSERT_TRUE(
        engine.StepUntil([] { return SceneManager::GetActiveScene().buildIndex() == 0; }, 3 * 30));
    EXPECT_EQ(FindObjectOfType<game::MoneyManager>()->Money(), before);
}

TEST_F(ProfileTest, ResultsScene_ShowsTheCharacterTheRunPlayedWithoutSavingTheChoice) {
    game::RegisterScenes();
    SceneManager::LoadSceneImmediately(game::kMainMenuScene);
    auto* data = FindObjectOfType<game::Data>();
    ASSERT_TRUE(data);
    const uint32_t saved = data->Character;
    const int played = saved == 2 ? 1 : 2;
    game::TheRoundSetup().character = played;
    SceneManager::LoadSceneImmediately(game::kResultsScene);
    game::TheRoundSetup().character.reset();
    const SceneObject& stored = *Find("Data")->children().front();
    auto* container = FindObjectOfType<game::CharactersContainer>();
    ASSERT_TRUE(container);
    EXPECT_EQ(stored.sourceTemplate()->name(), container->Characters[played].name());
    EXPECT_EQ(FindObjectOfType<game::Data>()->Character, saved);
}
