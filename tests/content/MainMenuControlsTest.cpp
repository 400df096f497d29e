// The main menu's own controls, wired as the game builds them.
#include <gtest/gtest.h>

#include "TapControl.h"
#include "app/DumpUi.h"
#include "content/RoundSetup.h"
#include "content/Scenes.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/ProfileFixture.h"
#include "scenes/PlayButton.h"

using namespace platform;
using namespace testing_support;

namespace {

// Opens the real main menu over a test profile and works its controls in two ways. Invoking a
// button's onClick runs its action directly, wherever the button lies, while Tap presses on the
// screen and so depends on what covers the control; the test of covering layers needs the second.
// The save file and the round's difficulty must be set before OpenMenu, because the menu takes its
// first state from them.
class MainMenuControls : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        game::RegisterScenes();
    }
    void OpenMenu() {
        SceneManager::LoadSceneImmediately(game::kMainMenuScene);
        Step();
    }
    void Tap(const std::string& name) { TapControl(engine, name); }
    // Find skips inactive objects, so the button has to be on display when this is called.
    Button& ButtonNamed(const std::string& name) {
        SceneObject* o = Find(name);
        EXPECT_TRUE(o) << name;
        return *o->GetComponent<Button>();
    }
};

TEST_F(MainMenuControls, AFirstStartOffersTheTutorialOnce) {
    OpenMenu();
    SceneObject* offer = Find("TutorialOffer");
    ASSERT_TRUE(offer) << "the first start offers the tutorial";
    ButtonNamed("TutorialOfferNo").onClick.Invoke();
    // The pointer from before the press is used again, since Find would not return the hidden
    // offer.
    EXPECT_FALSE(offer->activeSelf());
    // Later starts, with a save file, are not first starts.
    for (auto* data : FindObjectsOfType<game::Data>()) Destroy(data->sceneObject());
    // Lets the destroyed profile objects go before the menu opens again, so that the profile is
    // read from the save file and not kept from the first start.
    Step();
    OpenMenu();
    EXPECT_FALSE(Find("TutorialOffer"));
}

TEST_F(MainMenuControls, DifficultyArrowsChooseTheNextRoundWithinRange) {
    game::TheRoundSetup().difficulty = 29;
    OpenMenu();
    auto& label = *Find("DifficultyLabel")->GetComponent<Text>();
    EXPECT_EQ(label.text, "Level 29");
    // The first press goes from 29 to 30; the other two must change nothing.
    for (int i = 0; i < 3; ++i) ButtonNamed("HarderButton").onClick.Invoke();
    EXPECT_EQ(game::TheRoundSetup().difficulty, 30) << "no further than the last level";
    EXPECT_EQ(label.text, "Level 30");
    // From 30, 29 presses reach level 1 and the other 11 must have no effect. The arrows stop at
    // 1, although a round can be set up at difficulty 0.
    for (int i = 0; i < 40; ++i) ButtonNamed("EasierButton").onClick.Invoke();
    EXPECT_EQ(game::TheRoundSetup().difficulty, 1);
    EXPECT_EQ(label.text, "Level 1");
    EXPECT_TRUE(Find("PlayButton")->GetComponent<game::PlayButton>());
}

TEST_F(MainMenuControls, ResetAsksFirstAndClearsTheProfileOnlyWhenConfirmed) {
    // Both values differ from an empty profile's 0, so the checks at the end can tell a reset from
    // a profile left alone.
    WriteBytes(SaveFile(), ExampleSave());  // 25 coins, character 1
    OpenMenu();
    SceneObject* confirm = Find("Canvas")->FindChild("ResetConfirm");  // hidden: Find skips it
    ASSERT_TRUE(confirm);
    EXPECT_FALSE(confirm->activeSelf());
    ButtonNamed("ResetButton").onClick.Invoke();
    EXPECT_TRUE(confirm->activeSelf());
    ButtonNamed("ResetConfirmNo").onClick.Invoke();
    EXPECT_FALSE(confirm->activeSelf());
    EXPECT_EQ(FindObjectOfType<game::MoneyManager>()->Money(), 25u) << "kept";

    ButtonNamed("ResetButton").onClick.Invoke();
    ASSERT_TRUE(confirm->activeSelf());
    ButtonNamed("ResetConfirmYes").onClick.Invoke();
    Step();
    EXPECT_EQ(FindObjectOfType<game::MoneyManager>()->Money(), 0u);
    // The file is read back as well: a reset held only in memory would be undone at the next
    // start.
    auto saved = ReadSave(dir.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Money, 0u);
    EXPECT_EQ(saved->Character, 0u);
}

TEST_F(MainMenuControls, WhatCoversTheMenuTakesThePressesMeantForTheMenuBehind) {
    struct Case {
        const char* layer;
        const char* openedBy;  // null: shown by the first start
        const char* closedBy;
    };
    // The tutorial offer has to come first: it needs a start without a save, and the later cases
    // write one.
    for (Case c : {Case{"TutorialOffer", nullptr, "TutorialOfferNo"},
                   Case{"ResetConfirm", "ResetButton", "ResetConfirmNo"},
                   Case{"SettingsPanel", "SettingsButton", "SettingsClose"}}) {
        SCOPED_TRACE(c.layer);
        if (c.openedBy) {
            // Later starts: a save, and a menu built afresh.
            WriteBytes(SaveFile(), ExampleSave());
            for (auto* data : FindObjectsOfType<game::Data>()) Destroy(data->sceneObject());
            Step();
        }
        // A middle level leaves room both ways, so a press that reached an arrow would show.
        game::TheRoundSetup().difficulty = 5;
        OpenMenu();
        if (c.openedBy) ButtonNamed(c.openedBy).onClick.Invoke();
        SceneObject* layer = Find(c.layer);
        ASSERT_TRUE(layer);
        // No control outside it is left pressable, whichever was built after it.
        for (const app::UiElement& e : app::ListUi()) {
            bool inside = false;
            // Walks up the parents, so the layer itself and controls nested at any depth count as
            // inside.
            for (const SceneObject* o = e.object; o && !inside; o = o->parent())
                inside = o == layer;
            EXPECT_TRUE(inside || !e.interactable) << e.object->name << " takes presses over it";
        }
        // One of these would change the difficulty, the others would leave the menu; the steps
        // that follow give a scene change time to happen.
        for (const char* behind : {"HarderButton", "TutorialButton", "PlayButton"}) Tap(behind);
        Step(3);
        EXPECT_EQ(game::TheRoundSetup().difficulty, 5);
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), game::kMainMenuScene);
        EXPECT_TRUE(Find(c.layer)) << "still open";
        Tap(c.closedBy);  // its own buttons still take presses
        // Find returns nothing for a hidden object, so this shows that the layer has closed.
        EXPECT_FALSE(Find(c.layer));
    }
}

}  // namespace
