// The settings screen of the main menu: toggles that save at once, and the joystick's side
// showing in the next round.
#include "content/SettingsPanel.h"

#include <gtest/gtest.h>

#include "content/RoundSetup.h"
#include "content/Scenes.h"
#include "platform/audio/Audio.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerHolder.h"
#include "profile/ProfileFixture.h"
#include "profile/Settings.h"

using namespace platform;
using namespace testing_support;

namespace {

// Drives the settings through the real main menu scene, finding its objects by name. Buttons are
// fired through their handlers rather than by a pointer, so these tests cover what a toggle does
// and where controls lie, not whether a finger's press reaches them.
class SettingsPanelTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        game::RegisterScenes();
    }
    // Settings, round setup, audio and haptics are global state that outlives a scene, so a switch
    // left off or on the right here would carry over into the next test.
    void TearDown() override {
        game::TheSettings() = game::Settings{};
        game::TheRoundSetup() = game::RoundSetup{};
        Audio::Reset();
        Haptics::Reset();
    }
    void OpenMenu() {
        SceneManager::LoadSceneImmediately(game::kMainMenuScene);
        Step();
    }
    SceneObject& Named(const std::string& name) {
        SceneObject* o = Find(name);
        EXPECT_TRUE(o) << name;
        return *o;
    }
    // Runs the handler on the spot, with no frame stepped; whatever a test checks straight
    // afterwards must have been done inside the handler itself.
    void Click(const std::string& name) { Named(name).GetComponent<Button>()->onClick.Invoke(); }
    // Reads the first child, so a toggle's label has to stay its first child object.
    std::string LabelOf(const std::string& name) {
        return Named(name).children().front()->GetComponent<Text>()->text;
    }
    /// Left or right half of the canvas.
    static bool OnTheRight(const SceneObject& o) {
        // Compares centres in canvas units: on the 1080-wide canvas anything centred beyond 540 is
        // on the right, and exactly 540 counts as left.
        return RectTransform::CanvasRect(o).center().x > Canvas::kReferenceResolution.x / 2;
    }
};

}  // namespace

TEST_F(SettingsPanelTest, TheMenuOpensFourThumbSizedTogglesAndClosesThem) {
    OpenMenu();
    EXPECT_FALSE(Find("SettingsPanel")) << "shut until asked for";
    Click("SettingsButton");
    SceneObject& panel = Named("SettingsPanel");
    for (const char* name : {"EffectsToggle", "MusicToggle", "VibrationToggle", "StickSideToggle",
                             "SettingsClose", "SettingsButton"}) {
        SCOPED_TRACE(name);
        const Rect r = RectTransform::CanvasRect(Named(name));
        EXPECT_GE(r.width, 120);
        EXPECT_GE(r.height, 120);
        EXPECT_GE(Named(name).children().front()->GetComponent<Text>()->fontSize, 36);
    }
    // The panel is held by reference because closing only switches it off; the object must still
    // exist to be asked.
    Click("SettingsClose");
    EXPECT_FALSE(panel.activeSelf());
}

// Each toggle is checked in three places: its label, the live audio or haptics state, and a fresh
// load of the saved settings. No frame passes between click and check.
TEST_F(SettingsPanelTest, TogglesSaveAndApplyAtOnce) {
    OpenMenu();
    Click("SettingsButton");
    EXPECT_EQ(LabelOf("EffectsToggle"), "Sound effects: On");
    Click("EffectsToggle");
    Click("MusicToggle");
    Click("VibrationToggle");
    EXPECT_EQ(LabelOf("EffectsToggle"), "Sound effects: Off");
    EXPECT_EQ(LabelOf("MusicToggle"), "Music: Off");
    EXPECT_EQ(LabelOf("VibrationToggle"), "Vibration: Off");
    EXPECT_FALSE(Audio::effectsOn());
    EXPECT_FALSE(Audio::musicOn());
    EXPECT_FALSE(Haptics::enabled());
    const game::Settings saved = game::Settings::Load();
    EXPECT_FALSE(saved.effectsOn);
    EXPECT_FALSE(saved.musicOn);
    EXPECT_FALSE(saved.vibrationOn);
    // A second press must flip the value back and save that too, not merely switch off again.
    Click("MusicToggle");
    EXPECT_TRUE(game::Settings::Load().musicOn);
    EXPECT_EQ(LabelOf("MusicToggle"), "Music: On");
}

TEST_F(SettingsPanelTest, TheJoystickSideShowsInTheNextRound) {
    game::TheRoundSetup().difficulty = 1;
    // Left has to come first. The choice survives from one pass to the next, so the first pass
    // sees the default and the second presses the toggle once to reach the right.
    for (bool right : {false, true}) {
        SCOPED_TRACE(right ? "right" : "left");
        OpenMenu();
        Click("SettingsButton");
        if (right) Click("StickSideToggle");
        EXPECT_EQ(LabelOf("StickSideToggle"), right ? "Joystick: Right" : "Joystick: Left");
        SceneManager::LoadSceneImmediately(game::kGameScene);
        Step();
        auto* holder = FindObjectOfType<game::PlayerHolder>();
        ASSERT_TRUE(holder && holder->Joystick && holder->AbilityButton);
        EXPECT_EQ(OnTheRight(holder->Joystick->sceneObject()), right);
        EXPECT_EQ(OnTheRight(holder->AbilityButton->sceneObject()), !right)
            << "the ability button takes the other thumb";
        // Being in the correct half is not enough: the whole stick, edge to edge, must lie between
        // 0 and the canvas width.
        const Rect stick = RectTransform::CanvasRect(holder->Joystick->sceneObject());
        EXPECT_GE(stick.xMin(), 0);
        EXPECT_LE(stick.xMax(), Canvas::kReferenceResolution.x) << "on screen";
    }
}
