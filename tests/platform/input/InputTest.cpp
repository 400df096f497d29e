// Input: what a frame sees of the pointer and the keys fed before it.
#include "EngineFixture.h"

using namespace platform;
using testing_support::EngineTest;

TEST_F(EngineTest, Input_FedChangesTakeEffectAtTheNextFrame) {
    Input::PressPointer({10, 20});
    EXPECT_FALSE(Input::pointerHeld());  // not before the frame samples it
    Step();
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_TRUE(Input::pointerPressed());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{10, 20}));
    Input::MovePointer({30, 40});
    Step();
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_FALSE(Input::pointerPressed());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{30, 40}));
    Input::ReleasePointer();
    Step();
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_TRUE(Input::pointerReleased());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{30, 40}));  // stays where it was last seen
    Step();
    EXPECT_FALSE(Input::pointerReleased());
}

TEST_F(EngineTest, Input_TapWithinOneFrameIsSeenGoingDownAndUp) {
    Input::PressPointer({5, 5});
    Input::ReleasePointer();
    Input::TapKey(Key::Tab);
    Step();
    EXPECT_TRUE(Input::pointerPressed());
    EXPECT_TRUE(Input::pointerReleased());
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_TRUE(Input::GetKeyDown(Key::Tab));
    EXPECT_TRUE(Input::GetKeyUp(Key::Tab));
    EXPECT_FALSE(Input::GetKey(Key::Tab));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::Tab));
}

TEST_F(EngineTest, Input_KeyDownOnlyInItsFrameHeldUntilReleased) {
    Input::PressKey(Key::Tab);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Tab));
    EXPECT_TRUE(Input::GetKey(Key::Tab));
    Step(3);
    EXPECT_FALSE(Input::GetKeyDown(Key::Tab));
    EXPECT_TRUE(Input::GetKey(Key::Tab));
    Input::PressKey(Key::Tab);  // a repeat while held is no new press
    Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::Tab));
    Input::ReleaseKey(Key::Tab);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::Tab));
    EXPECT_FALSE(Input::GetKey(Key::Tab));
}

TEST_F(EngineTest, Input_RawAxesFromArrowsAndLetters) {
    struct Case {
        std::vector<Key> held;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{Key::RightArrow}, 1, 0},
        {{Key::A}, -1, 0},
        {{Key::W, Key::D}, 1, 1},
        {{Key::DownArrow, Key::S}, 0, -1},
        {{Key::LeftArrow, Key::RightArrow}, 0, 0},  // both ways cancel
        {{Key::UpArrow, Key::S}, 0, 0},
    };
    for (const Case& c : cases) {
        for (Key k : c.held) Input::PressKey(k);
        Step();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal) << c.held.size();
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical) << c.held.size();
        for (Key k : c.held) Input::ReleaseKey(k);
        Step();
    }
}

TEST_F(EngineTest, Input_UnknownAxisReadsZeroAndLogsOnce) {
    LogCapture capture;
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0);
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0);
    EXPECT_EQ(capture.Count(LogLevel::Error, "Jump"), 1);
}

TEST_F(EngineTest, Input_KeyAndPointerChangesKeepTheirOrder) {
    // A key pressed before the pointer goes down and released after it comes up: both seen.
    Input::PressKey(Key::Space);
    Input::PressPointer({1, 1});
    Input::ReleasePointer();
    Input::ReleaseKey(Key::Space);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_TRUE(Input::pointerPressed());
    EXPECT_TRUE(Input::pointerReleased());
}
