// Every screen as a phone player meets it: each control a thumb presses is at least 120 x 120
// units of the 1080 x 1920 canvas (about 10 mm on a 6-inch phone) and every text is at least
// 36 units high. The screens are reached through their own controls, as a finger would.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/DumpUi.h"
#include "content/RoundSetup.h"
#include "content/Scenes.h"
#include "platform/Objects.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "player/PlayerHealth.h"
#include "player/PlayerHolder.h"
#include "profile/ProfileFixture.h"

using namespace platform;
using namespace testing_support;

namespace {

constexpr float kThumb = 120;
constexpr float kSmallestText = 36;

/// A control a finger aims at: buttons and the stick always (one greyed out now is pressable
/// later), sliders only when they take presses (bars that show a value do not).
bool Pressable(const app::UiElement& e) {
    if (e.kind == "button" || e.kind == "joystick") return true;
    if (e.kind != "slider") return false;
    return e.object->GetComponent<Slider>()->interactable;
}

/// What breaks the rule on screen now, one line each, named for `screen`.
std::vector<std::string> Breaches(const std::string& screen) {
    std::vector<std::string> out;
    for (const app::UiElement& e : app::ListUi()) {
        if (!e.visible) continue;
        std::ostringstream line;
        line << screen << ": " << e.object->name << " (" << e.kind << ") ";
        if (Pressable(e) && (e.rect.width < kThumb || e.rect.height < kThumb))
            out.push_back(line.str() + "is " + std::to_string(e.rect.width) + " x " +
                          std::to_string(e.rect.height));
        if (e.fontSize > 0 && e.fontSize < kSmallestText)
            out.push_back(line.str() + "has text " + std::to_string(e.fontSize) + " high");
    }
    return out;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

class ThumbRule : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        game::TheRoundSetup() = {};
        game::RegisterScenes();
    }
    void TearDown() override { game::TheRoundSetup() = {}; }

    /// The screen as it stands must keep the rule; `what` names it in the failure.
    void Audit(const std::string& what) {
        auto found = Breaches(what);
        EXPECT_TRUE(found.empty()) << Lines(found);
    }
    /// A finger's press and release on the topmost control named `name`, a frame each.
    void Click(const std::string& name) {
        const auto ui = app::ListUi();
        const app::UiElement* target = nullptr;
        for (auto it = ui.rbegin(); it != ui.rend() && !target; ++it)
            if (it->object->name == name && it->interactable) target = &*it;
        ASSERT_TRUE(target) << name << " cannot be pressed now";
        Input::PressPointer(Canvas::CanvasToScreen(target->rect.center()));
        Step();
        Input::ReleasePointer();
        Step();
    }
    bool OnScreen(const std::string& name) {
        for (const app::UiElement& e : app::ListUi())
            if (e.object->name == name && e.visible) return true;
        return false;
    }
};

}  // namespace

TEST_F(ThumbRule, MainMenuAndEveryPanelItOpens) {
    SceneManager::LoadSceneImmediately(game::kMainMenuScene);
    Step();
    ASSERT_TRUE(OnScreen("TutorialOfferNo")) << "a first start offers the tutorial";
    Audit("tutorial offer");
    Click("TutorialOfferNo");
    Audit("main menu");

    Click("ResetButton");
    ASSERT_TRUE(OnScreen("ResetConfirmNo"));
    Audit("reset confirmation");
    Click("ResetConfirmNo");

    Click("SettingsButton");
    ASSERT_TRUE(OnScreen("SettingsClose"));
    Audit("settings");
    Click("SettingsClose");

    Click("ShopButton");
    ASSERT_TRUE(OnScreen("CloseButton"));
    Audit("shop");
    for (int i = 0; i < 3; ++i) {  // every character's page: bought, buyable, too dear
        Click("RightArrow");
        Audit("shop, character " + std::to_string(i + 1));
    }
    Click("CloseButton");
    EXPECT_TRUE(OnScreen("PlayButton")) << "the shop leads back to the menu";
}

TEST_F(ThumbRule, RoundFromLoadingToResults) {
    game::TheRoundSetup().difficulty = 1;
    SceneManager::LoadSceneImmediately(game::kMainMenuScene);
    SceneManager::LoadSceneImmediately(game::kGameScene);
    Step(30);
    Audit("loading");

    game::PlayerHolder* holder = nullptr;
    ASSERT_TRUE(engine.StepUntil(
        [&] {
            holder = FindObjectOfType<game::PlayerHolder>();
            return holder && holder->player();
        },
        30 * 60));
    Step();
    ASSERT_TRUE(OnScreen("Joystick"));
    Audit("round");

    Click("PauseButton");
    ASSERT_TRUE(OnScreen("ResumeButton"));
    Audit("pause");
    Click("ResumeButton");

    holder->player()->GetComponent<game::PlayerHealth>()->Damage(1000);
    Step(3 * 60 + 2);
    ASSERT_TRUE(OnScreen("Decline")) << "the revive offer";
    Audit("death overlay");
    Click("Decline");
    ASSERT_EQ(SceneManager::GetActiveScene().buildIndex(), game::kResultsScene);
    Step(60);
    Audit("results");
}

// The lessons show their texts and controls one by one; each is switched on here in turn, as
// its lesson would, and must keep the rule over the tutorial's screen.
TEST_F(ThumbRule, EveryTutorialText) {
    SceneManager::LoadSceneImmediately(game::kMainMenuScene);
    SceneManager::LoadSceneImmediately(game::kTutorialScene);
    Step();
    SceneObject* canvas = Find("Canvas");
    ASSERT_TRUE(canvas);
    std::vector<Ref<SceneObject>> hidden;
    for (const auto& child : canvas->children())
        if (!child->activeSelf()) hidden.push_back(child.get());
    ASSERT_GE(hidden.size(), 12u) << "the lessons' texts, the stick and the ability control";
    for (const Ref<SceneObject>& o : hidden) {
        o->SetActive(true);
        Audit("tutorial, " + o->name);
        o->SetActive(false);
    }
}
