// The main menu as the game builds it: the profile object, the templates and the money label.
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "platform/Content.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "profile/MoneyUI.h"
#include "profile/ProfileFixture.h"

using namespace platform;
using namespace testing_support;

TEST_F(ProfileTest, MainMenu_HostsTheProfileWalletAndLabel) {
    WriteBytes(SaveFile(), ExampleSave());
    game::RegisterScenes();
    SceneManager::LoadSceneImmediately(game::kMainMenuScene);

    SceneObject* profile = Find("Data");
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->tag, "MoneyManager");
    EXPECT_TRUE(profile->GetComponent<game::Data>());
    EXPECT_TRUE(profile->GetComponent<game::DDOL>());
    ASSERT_TRUE(profile->GetComponent<game::MoneyManager>());
    EXPECT_EQ(profile->GetComponent<game::MoneyManager>()->Money(), 25u);

    auto* container = FindObjectOfType<game::CharactersContainer>();
    ASSERT_TRUE(container);
    ASSERT_EQ(container->Characters.size(), 4u);
    ASSERT_EQ(profile->children().size(), 1u);
    const SceneObject& copy = *profile->children().front();
    EXPECT_EQ(copy.sourceTemplate()->name(), container->Characters[1].name());
    EXPECT_EQ(copy.tag, "Player");
    EXPECT_TRUE(copy.GetComponent<SpriteRenderer>());

    auto* label = FindObjectOfType<game::MoneyUI>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetComponent<Text>()->text, "25");

    // Back to the menu from a round: one profile, the wallet's amount, a fresh label.
    profile->GetComponent<game::MoneyManager>()->AddMoney(5);
    SceneManager::LoadScene(game::kMainMenuScene);
    Step();
    EXPECT_EQ(FindObjectsOfType<game::Data>().size(), 1u);
    EXPECT_EQ(FindObjectOfType<game::MoneyUI>()->GetComponent<Text>()->text, "30");
}

TEST_F(ProfileTest, MainMenu_DefaultProfileComesFromContent) {
    game::RegisterScenes();
    SceneManager::LoadSceneImmediately(game::kMainMenuScene);
    auto file = ContentFile::Load("profile");
    auto saved = ReadSave(dir.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Money, file.Get<uint32_t>("defaultProfile/money"));
    EXPECT_EQ(saved->Character, file.Get<uint32_t>("defaultProfile/character"));
    EXPECT_EQ(saved->UnlockedCharacters,
              file.Get<std::vector<bool>>("defaultProfile/unlockedCharacters"));
}
