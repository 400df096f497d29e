// The on-screen joystick: direction from a drag, capped at length 1, recentred on release.
#include <cmath>

#include "UiFixture.h"
#include "platform/ui/Joystick.h"

using namespace platform;
using testing_support::UiTest;

namespace {
class JoystickTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        object = &Element("stick", {0, 0}, {300, 300});
        stick = &object->AddComponent<Joystick>();
    }
    void DragTo(Vec2 offset) {
        Move(Centre() + offset);
        Step();
    }
    SceneObject* object = nullptr;
    Joystick* stick = nullptr;
};
}  // namespace

TEST_F(JoystickTest, Joystick_DirectionFollowsTheDrag) {
    struct Case {
        Vec2 offset;
        Vec2 direction;
    };
    const Case cases[] = {
        {{150, 0}, {1, 0}},      // to the right edge
        {{0, -75}, {0, -0.5f}},  // half way down
        {{-150, 0}, {-1, 0}},
        {{600, 0}, {1, 0}},  // beyond the edge: still length 1
        {{300, 300}, {std::sqrt(0.5f), std::sqrt(0.5f)}},
        {{0, 0}, {0, 0}},
    };
    Press(Centre());
    Step();
    for (const Case& c : cases) {
        DragTo(c.offset);
        EXPECT_NEAR(stick->Direction().x, c.direction.x, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(stick->Direction().y, c.direction.y, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_LE(stick->Direction().Length(), 1 + 1e-5f);
    }
}

TEST_F(JoystickTest, Joystick_ReleaseRecentres) {
    Press(Centre() + Vec2{150, 0});
    Step();
    EXPECT_NEAR(stick->Direction().x, 1, 1e-4f);  // the first touch already steers
    Release();
    Step();
    EXPECT_EQ(stick->Direction(), (Vec2{}));
}

TEST_F(JoystickTest, Joystick_PointerUpStopsAStaleTouchFromSteering) {
    Press(Centre());
    Step();
    DragTo({150, 0});
    stick->PointerUp();
    EXPECT_EQ(stick->Direction(), (Vec2{}));
    DragTo({0, 150});  // the same finger keeps moving
    EXPECT_EQ(stick->Direction(), (Vec2{}));
    EXPECT_FALSE(Input::pointerHeld());  // and the press is still not the game's
    Release();
    Step();
    Press(Centre() + Vec2{0, 150});  // a new press steers again
    Step();
    EXPECT_NEAR(stick->Direction().y, 1, 1e-4f);
}

TEST_F(JoystickTest, Joystick_SwitchedOffRecentresAndIgnoresDrags) {
    Press(Centre() + Vec2{-150, 0});
    Step();
    object->SetActive(false);
    EXPECT_EQ(stick->Direction(), (Vec2{}));
    object->SetActive(true);
    DragTo({150, 0});
    EXPECT_EQ(stick->Direction(), (Vec2{}));
}

TEST_F(JoystickTest, Joystick_DeadZoneReadsAsNoDirection) {
    stick->deadZone = 0.2f;
    Press(Centre() + Vec2{15, 0});  // 0.1 of the radius
    Step();
    EXPECT_EQ(stick->Direction(), (Vec2{}));
    DragTo({75, 0});
    EXPECT_NEAR(stick->Direction().x, 0.5f, 1e-4f);
}

TEST_F(JoystickTest, Joystick_NotInteractableIgnoresPresses) {
    stick->interactable = false;
    Press(Centre() + Vec2{150, 0});
    Step();
    EXPECT_EQ(stick->Direction(), (Vec2{}));
}
