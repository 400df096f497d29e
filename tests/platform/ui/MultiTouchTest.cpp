// Two thumbs on a phone: one holds the stick while the other taps a button.
#include "UiFixture.h"
#include "platform/input/TouchSlots.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"

using namespace platform;
using testing_support::UiTest;

namespace {
class MultiTouchTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        stick = &Element("stick", {-300, 0}, {300, 300}).AddComponent<Joystick>();
        button = &Element("button", {300, 0}, {200, 200}).AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    static Vec2 Screen(Vec2 fromCentre) { return Canvas::CanvasToScreen(Centre() + fromCentre); }

    Joystick* stick = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};
}  // namespace

TEST_F(MultiTouchTest, MultiTouch_ASecondFingerTapsAButtonWhileTheStickIsHeld) {
    Input::PressPointer(Screen({-300, 0}));
    Input::MovePointer(Screen({-150, 0}));
    Step();
    ASSERT_NEAR(stick->Direction().x, 1, 1e-4f);

    Input::PressTouch(1, Screen({300, 0}));
    Step();
    Input::ReleaseTouch(1);
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(stick->Direction().x, 1, 1e-4f) << "the stick let go when the other finger lifted";
    EXPECT_FALSE(Input::pointerHeld()) << "the stick's press reached the game";

    // The stick still follows its own finger, not the other one.
    Input::PressTouch(2, Screen({300, 0}));
    Input::MovePointer(Screen({-300, 150}));
    Input::MoveTouch(2, Screen({320, 10}));
    Step();
    EXPECT_NEAR(stick->Direction().y, 1, 1e-4f);
    Input::ReleasePointer();
    Step();
    EXPECT_EQ(stick->Direction(), (Vec2{}));
    Input::ReleaseTouch(2);
    Step();
    EXPECT_EQ(clicks, 2);
}

TEST_F(MultiTouchTest, MultiTouch_FurtherFingersNeverSteerNorTakeAHeldControl) {
    // A finger on open ground: the game sees no press (only the primary pointer steers).
    Input::PressTouch(1, Screen({0, 600}));
    Step();
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_FALSE(Input::pointerPressed());
    Input::ReleaseTouch(1);
    Step();
    EXPECT_FALSE(Input::pointerReleased());

    // A second finger on the held stick does not move its knob.
    Input::PressPointer(Screen({-300, 0}));
    Input::MovePointer(Screen({-300, 150}));
    Step();
    Input::PressTouch(1, Screen({-450, 0}));
    Input::MoveTouch(1, Screen({-450, -100}));
    Step();
    EXPECT_NEAR(stick->Direction().y, 1, 1e-4f);
    EXPECT_NEAR(stick->Direction().x, 0, 1e-4f);

    // Numbers outside the followed range, and releases of fingers never down, are ignored.
    Input::PressTouch(kTouches, Screen({300, 0}));
    Input::PressTouch(-1, Screen({300, 0}));
    Input::ReleaseTouch(3);
    Step();
    Input::ReleaseTouch(kTouches);
    Step();
    EXPECT_EQ(clicks, 0);
}

TEST(TouchSlots, FingersTakeTheLowestFreeTouch) {
    TouchSlots slots;
    EXPECT_EQ(slots.Down(70), 0);  // the first finger is the primary pointer
    EXPECT_EQ(slots.Down(71), 1);
    EXPECT_EQ(slots.Down(71), -1);  // already down
    EXPECT_EQ(slots.Find(71), 1);
    EXPECT_EQ(slots.Up(70), 0);
    EXPECT_EQ(slots.Find(70), -1);
    EXPECT_EQ(slots.Up(70), -1);
    EXPECT_EQ(slots.Down(72), 0);  // the primary pointer again, while 71 stays touch 1
    EXPECT_EQ(slots.Find(71), 1);
    for (int64_t f = 73; f < 73 + kTouches - 2; ++f) EXPECT_GT(slots.Down(f), 1);
    EXPECT_EQ(slots.Down(99), -1);  // every touch taken
}
