// Buttons: one click per press and release on them, none when they do not take presses.
#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace platform;
using testing_support::UiTest;

namespace {
class ButtonTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        object = &Element("button", {0, 0}, {300, 120});
        button = &object->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    SceneObject* object = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};
}  // namespace

TEST_F(ButtonTest, Button_ClickFiresOncePerPressAndReleaseInside) {
    Click(Centre());
    EXPECT_EQ(clicks, 1);
    Step(5);
    EXPECT_EQ(clicks, 1);
    Click(Centre() + Vec2{140, 50});  // near the corner, still inside
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, Button_ClickFiresAtTheReleaseNotThePress) {
    Press(Centre());
    Step(3);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(button->isPressed());
    Release();
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPressed());
}

TEST_F(ButtonTest, Button_TapWithinOneFrameClicks) {
    Press(Centre());
    Release();
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, Button_NoClickWhenPressOrReleaseIsElsewhere) {
    struct Case {
        const char* what;
        Vec2 press, release;
    };
    const Case cases[] = {
        {"pressed outside, released inside", Centre() + Vec2{400, 0}, Centre()},
        {"pressed inside, released outside", Centre(), Centre() + Vec2{0, 300}},
        {"both outside", Centre() + Vec2{0, -200}, Centre() + Vec2{0, -200}},
    };
    for (const Case& c : cases) {
        Press(c.press);
        Step();
        Move(c.release);
        Step();
        Release();
        Step();
        EXPECT_EQ(clicks, 0) << c.what;
    }
}

TEST_F(ButtonTest, Button_DisabledOrNotInteractableNeverClicks) {
    struct Case {
        const char* what;
        bool interactable, enabled;
    };
    const Case cases[] = {{"not interactable", false, true}, {"component disabled", true, false}};
    for (const Case& c : cases) {
        button->interactable = c.interactable;
        button->SetEnabled(c.enabled);
        Click(Centre());
        EXPECT_EQ(clicks, 0) << c.what;
        // The press still belongs to the button: it never steers the game.
        Press(Centre());
        Step();
        EXPECT_FALSE(Input::pointerHeld()) << c.what;
        Release();
        Step();
    }
    button->interactable = true;
    button->SetEnabled(true);
    Click(Centre());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, Button_TurnedOffDuringThePressDoesNotClick) {
    Press(Centre());
    Step();
    button->interactable = false;
    Release();
    Step();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, Button_HiddenButtonTakesNoPress) {
    object->SetActive(false);
    Press(Centre());
    Step();
    EXPECT_TRUE(Input::pointerHeld());  // nothing is there: the game gets the press
    Release();
    Step();
    object->SetActive(true);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, Button_PressOnControlDoesNotReachTheGame) {
    Press(Centre());
    Step();
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_FALSE(Input::pointerPressed());
    Move(Centre() + Vec2{0, 600});  // dragging off the button does not hand the press over
    Step();
    EXPECT_FALSE(Input::pointerHeld());
    Release();
    Step();
    EXPECT_FALSE(Input::pointerReleased());

    // A press beside the button is the game's.
    Press(Centre() + Vec2{0, 600});
    Step();
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_TRUE(Input::pointerPressed());
}

TEST_F(ButtonTest, Button_TopmostElementTakesThePress) {
    auto& cover = Element("cover", {0, 0}, {600, 600});  // created later: drawn over the button
    int coverClicks = 0;
    cover.AddComponent<Button>().onClick.AddListener([&] { ++coverClicks; });
    Click(Centre());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(coverClicks, 1);

    // A canvas with a higher sorting order is over this one whatever the creation order.
    cover.SetActive(false);
    auto& top = SceneObject::Create("overlay");
    top.AddComponent<Canvas>().sortingOrder = 5;
    auto& panel = Element("panel", {0, 0}, {500, 500}, &top);
    panel.AddComponent<Image>().raycastTarget = true;
    Click(Centre());
    EXPECT_EQ(clicks, 0);
    Press(Centre());
    Step();
    EXPECT_FALSE(Input::pointerHeld());  // the modal panel swallows it
}
