// Countdown labels and sliders, the upright label holder, the frame-time readout and the
// small helpers scenes use.
#include <gtest/gtest.h>

#include <optional>

#include "platform/render/MeshRenderer.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "profile/ProfileFixture.h"
#include "scenes/ChangeSortingLayer.h"
#include "scenes/ChildActivator.h"
#include "scenes/Counter.h"
#include "scenes/DEBUG.h"
#include "scenes/FPSDisplay.h"
#include "scenes/LayerExtensions.h"
#include "scenes/MainMenuLightning.h"
#include "scenes/RotateCounter.h"
#include "scenes/SliderCount.h"
#include "scenes/Timer.h"

namespace {

using namespace game;
using platform::SceneObject;
using platform::Vec3;
using testing_support::EngineTest;

// Not exact in binary, so sums of it can land just beside a whole second; tests that use it need a
// tolerance or a spare frame.
constexpr double kTenth = 0.1;

// Zero gets a full second of its own: a count of 3 shows 3, 2, 1 and 0 and fires at 4 s, not 3. A
// negative count fires at once, while the object is being switched on.
TEST_F(EngineTest, Counter_ShowsEachSecondThenFires) {
    struct Case {
        int seconds;
        std::vector<std::string> shown;  // label at 0.5, 1.5, ... s
        double firesAt;
    };
    for (const Case& c : {Case{3, {"3", "2", "1", "0"}, 4.0}, Case{-1, {}, 0.0}}) {
        SCOPED_TRACE(c.seconds);
        auto& o = SceneObject::Create("Countdown");
        o.SetActive(false);  // the count starts at creation, when the object is first switched on
        auto& text = o.AddComponent<platform::Text>();
        auto& counter = o.AddComponent<Counter>();
        counter.Seconds = c.seconds;
        // Negative means not fired yet. Zero wouldn't do, since firing at 0.0 is what the second
        // case expects.
        double firedAt = -1;
        const double start = platform::Time::time();
        counter.OnCounterComplete.AddListener(counter,
                                              [&] { firedAt = platform::Time::time() - start; });
        o.SetActive(true);
        std::vector<std::string> shown;
        // Each pass is one second, with the label read in its middle, well away from the moment it
        // changes. The limit of ten ends the loop even if the event never comes.
        for (int i = 0; i < 10 && firedAt < 0; ++i) {
            Step(5, kTenth);
            shown.push_back(text.text);
            Step(5, kTenth);
        }
        // Only as many labels as the case lists are compared. A run that ended too early is padded
        // with empty ones, so it still fails.
        if (!c.shown.empty())
            shown.resize(c.shown.size());
        else
            shown.clear();
        EXPECT_EQ(shown, c.shown);
        EXPECT_NEAR(firedAt, c.firesAt, 1e-6);
        EXPECT_TRUE(c.seconds >= 0 || text.text.empty()) << "a negative count shows nothing";
        platform::Destroy(o);
        Step();
    }
}

TEST_F(EngineTest, SliderCount_EmptiesEvenlyAndFiresOnTheFrameTimeRunsOut) {
    auto& o = SceneObject::Create("Bar");
    auto& slider = o.AddComponent<platform::Slider>();
    // The countdown starts when the object is switched on, so the slider, the time and the
    // listener must be in place before that.
    o.SetActive(false);
    auto& count = o.AddComponent<SliderCount>();
    count.slider = &slider;
    count.time = 5;
    int fired = 0;
    count.OnCountDownComplete.AddListener(count, [&] { ++fired; });
    o.SetActive(true);
    EXPECT_FLOAT_EQ(slider.value(), 1);
    constexpr double kEighth = 0.125;  // exact in binary: 40 frames are exactly 5 s
    // 20 frames of 0.125 s are 2.5 s, half of the 5.
    Step(20, kEighth);
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    // 39 frames in all, 4.875 s; the next one reaches 5 exactly.
    Step(19, kEighth);
    EXPECT_EQ(fired, 0);
    Step(1, kEighth);
    EXPECT_EQ(fired, 1) << "fires on the first frame with 5 s gone";
    // An even run stands at 1 - 4.875 / 5 = 0.025 after 39 frames, and the last frame doesn't set
    // it to 0.
    EXPECT_GT(slider.value(), 0) << "the slider keeps its last value";
}

// The time is left at the component's default, which these steps place above 3 s and within about
// 5.1 s.
TEST_F(EngineTest, SliderCount_RestartsAfterADisableAndACutRunNeverFires) {
    auto& o = SceneObject::Create("Bar");
    auto& slider = o.AddComponent<platform::Slider>();
    o.SetActive(false);
    auto& count = o.AddComponent<SliderCount>();
    count.slider = &slider;
    int fired = 0;
    count.OnCountDownComplete.AddListener(count, [&] { ++fired; });
    o.SetActive(true);
    Step(30, kTenth);
    count.SetEnabled(false);
    count.SetEnabled(true);
    EXPECT_FLOAT_EQ(slider.value(), 1) << "a fresh countdown";
    // Had the first run gone on, 6 s would have passed by now and the event would have fired.
    Step(30, kTenth);
    EXPECT_EQ(fired, 0) << "the first run was cut short at 3 s";
    // One frame more than 5 s needs, because steps of 0.1 may add up to slightly less.
    Step(21, kTenth);
    EXPECT_EQ(fired, 1);
}

TEST_F(EngineTest, SliderCount_ZeroTimeFiresAtOnce) {
    auto& o = SceneObject::Create("Bar");
    auto& slider = o.AddComponent<platform::Slider>();
    o.SetActive(false);
    auto& count = o.AddComponent<SliderCount>();
    count.slider = &slider;
    count.time = 0;
    int fired = 0;
    count.OnCountDownComplete.AddListener(count, [&] { ++fired; });
    // No frame is stepped after this: with no time to wait, the event comes from inside this call,
    // so the listener has to be there already.
    o.SetActive(true);
    EXPECT_EQ(fired, 1);
}

TEST_F(EngineTest, Timer_ShowsWholeSeconds) {
    auto& o = SceneObject::Create("Clock");
    auto& text = o.AddComponent<platform::Text>();
    auto& timer = o.AddComponent<Timer>();
    Step(9, kTenth);
    EXPECT_EQ(text.text, "0");
    Step(1, kTenth);
    // Ten steps of 0.1 may add up to just under 1. Either label is right here, as long as it
    // agrees with the field.
    ASSERT_GE(timer.timer, 0.9999f);
    EXPECT_EQ(text.text, timer.timer >= 1 ? "1" : "0");
    // At 1.1 s rounding no longer matters.
    Step(1, kTenth);
    EXPECT_EQ(text.text, "1");
}

TEST_F(EngineTest, RotateCounter_StaysUprightAboveItsTurnedParent) {
    // The countdown's 0.3 units, and a bot's nickname label set higher.
    struct Case {
        const char* name;
        std::optional<platform::Vec2> offset;
        platform::Vec2 expected;
    } cases[] = {{"default", std::nullopt, {2, 5.3f}},
                 {"set", platform::Vec2{0.1f, 0.55f}, {2.1f, 5.55f}}};
    for (const Case& c : cases) {
        auto& parent = SceneObject::Create("Character");
        parent.transform().SetLocalPosition({2, 5, 0});
        // If the offset turned with the parent, the default label would land at (1.7, 5), to the
        // side, and not at (2, 5.3).
        parent.transform().SetLocalRotationZ(90);
        auto& label = SceneObject::Create("Label", &parent);
        auto& counter = label.AddComponent<RotateCounter>();
        // Left alone in the first case, so that the component's own default is what gets checked.
        if (c.offset) counter.offset = *c.offset;
        Step();
        Vec3 p = label.transform().position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-5) << c.name;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5) << c.name;
        EXPECT_NEAR(label.transform().rotationZ(), 0, 1e-5) << c.name;
        // The second turn shows that the label is set upright again on later frames, not just once
        // at the start.
        parent.transform().SetLocalRotationZ(-45);
        Step();
        EXPECT_NEAR(label.transform().rotationZ(), 0, 1e-5) << c.name << ", turned again";
        Destroy(parent);
    }
}

// The input is in seconds: 0.02 s is 20.0 ms, and 1 / 0.02 is 50 fps.
TEST(FPSDisplay, FormatsMillisecondsAndWholeFrames) {
    EXPECT_EQ(FPSDisplay::Format(1.0f / 30), "33.3 ms (30 fps)");
    EXPECT_EQ(FPSDisplay::Format(0.02f), "20.0 ms (50 fps)");
    EXPECT_EQ(FPSDisplay::Format(0), "0.0 ms (0 fps)") << "no division by a zero frame";
}

TEST_F(EngineTest, FPSDisplay_DrawsABandATenthOfTheScreenHigh) {
    platform::Screen::SetSize(1080, 1920);
    auto& fps = SceneObject::Create("FPS").AddComponent<FPSDisplay>();
    // Set by hand and drawn with no frame in between, so smoothing can't change the text. The band
    // and the font are both 1920 / 10 = 192 high.
    fps.deltaTime = 1.0f / 30;
    fps.OnImmediateGui();
    const auto& label = platform::Gui::labels().back();
    EXPECT_EQ(label.rect.width, 1080);
    EXPECT_EQ(label.rect.height, 192);
    EXPECT_EQ(label.style.fontSize, 192);
    EXPECT_EQ(label.style.alignment, platform::TextAnchor::UpperLeft);
    EXPECT_EQ(label.text, "33.3 ms (30 fps)");
}

TEST_F(EngineTest, FPSDisplay_SmoothsTheRealFrameTime) {
    auto& fps = SceneObject::Create("FPS").AddComponent<FPSDisplay>();
    platform::Time::SetTimeScale(0);  // real time: it reads on while paused
    // The smoothed value only closes in on the frame time step by step, so it gets 200 frames to
    // come within the tolerance.
    Step(200, 1.0 / 30);
    EXPECT_NEAR(fps.deltaTime, 1.0 / 30, 1e-5);
    platform::Time::SetTimeScale(1);
}

TEST(LayerExtensions, TestsBitLayerModThirtyTwo) {
    const uint32_t bit9 = 1u << 9;
    struct Case {
        uint32_t mask;
        int layer;
        bool in;
    };
    // Layer 41 tests bit 41 - 32 = 9, and layer -1 tests bit 31. C++ leaves a shift by a negative
    // count or by 32 or more undefined, so the layer has to be brought into 0 to 31 first.
    for (Case c : {Case{bit9, 9, true}, Case{~bit9, 9, false}, Case{bit9, 41, true},
                   Case{1u << 31, -1, true}, Case{bit9, 10, false}}) {
        SCOPED_TRACE(c.layer);
        EXPECT_EQ(LayerExtensions::Contains(c.mask, c.layer), c.in);
    }
}

TEST_F(EngineTest, ChildActivator_SwitchesOnDirectChildrenOnly) {
    auto& parent = SceneObject::Create("Parent");
    // The parent stays off until its children exist, since the component acts when the parent is
    // switched on.
    parent.SetActive(false);
    auto& child = SceneObject::Create("Child", &parent);
    child.SetActive(false);
    auto& grandchild = SceneObject::Create("Grandchild", &child);
    grandchild.SetActive(false);
    parent.AddComponent<ChildActivator>();
    parent.SetActive(true);
    EXPECT_TRUE(child.activeSelf());
    // The grandchild's own flag is read, because switching on the child above it doesn't change
    // that flag.
    EXPECT_FALSE(grandchild.activeSelf());
}

TEST_F(EngineTest, ChangeSortingLayer_NamesTheMeshLayer) {
    auto& o = SceneObject::Create("Mesh");
    // The layer's name has to be set before the object is switched on, which is when it is passed
    // to the mesh.
    o.SetActive(false);
    auto& mesh = o.AddComponent<platform::MeshRenderer>();
    o.AddComponent<ChangeSortingLayer>().sortingLayer = "Player";
    o.SetActive(true);
    EXPECT_EQ(mesh.sortingLayer, "Player");
}

class DebugTest : public testing_support::ProfileTest {};

TEST_F(DebugTest, MyDebugOwnsCharactersOneToThreeAndLeavesZero) {
    // Two stored flags, the first off: the rest is lengthened, the first left alone.
    SceneObject& profile = testing_support::BuildProfileScene(
        4, testing_support::ProfileObject(testing_support::Profile(0, 0, {false, false})));
    Data& data = *profile.GetComponent<Data>();
    profile.AddComponent<DEBUG>().MyDebug();
    // The index is the character's number: 0 keeps its stored false, 1 turns from false to true,
    // and 2 and 3 are new.
    EXPECT_EQ(data.UnlockedCharacters, (std::vector<bool>{false, true, true, true}));
}

}  // namespace

namespace {

using testing_support::EngineTest;

TEST_F(EngineTest, MainMenuLightning_SwingsUpAndBackOnScaledTime) {
    auto& o = platform::SceneObject::Create("Light");
    o.SetActive(false);
    o.transform().SetLocalPosition({0, -3, 0});
    auto& light = o.AddComponent<game::MainMenuLightning>();
    // Straight lines between the keys make half the time half the height, so the heights below can
    // be worked out by hand.
    light.Path.smooth = false;
    light.Path.keys = {{0, 0}, {1, 1}};
    light.time = 1;
    o.SetActive(true);
    // The light starts at -3 and swings to +3, a distance of 6, twice its start's distance from
    // zero.
    EXPECT_FLOAT_EQ(light.maxDist, 6);
    auto y = [&] { return o.transform().localPosition().y; };
    EXPECT_FLOAT_EQ(y(), -3);
    Step(4, 0.125);
    EXPECT_NEAR(y(), 0, 1e-5) << "half way up after half a second";
    Step(4, 0.125);
    EXPECT_NEAR(y(), 3, 1e-5) << "at the top after one second";
    // At 1.5 s the path is on its way back at 0.5, so the height is -3 + 6 * 0.5 = 0.
    Step(4, 0.125);
    EXPECT_NEAR(y(), 0, 1e-5) << "half way down";
    Step(4, 0.125);
    EXPECT_NEAR(y(), -3, 1e-5) << "back at the start after two seconds, swinging again";
    platform::Time::SetTimeScale(0);
    const float paused = y();
    Step(10, 0.125);
    EXPECT_EQ(y(), paused) << "stands still while time is stopped";
    platform::Time::SetTimeScale(1);
}

}  // namespace
