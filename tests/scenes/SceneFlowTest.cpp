// The play control, the scene loader, the main-menu loader, the pace and the time scale.
#include <gtest/gtest.h>

#include "platform/ui/Slider.h"
#include "profile/ProfileFixture.h"
#include "scenes/GoToScene.h"
#include "scenes/MainMenuLoader.h"
#include "scenes/PauseOverlay.h"
#include "scenes/PlayButton.h"
#include "scenes/SceneFlow.h"
#include "scenes/TargetFrames.h"
#include "scenes/TimeScaler.h"

namespace {

using namespace game;
using platform::SceneManager;
using platform::SceneObject;
using platform::Time;
using testing_support::ProfileTest;

// Copies the pointers out first, so a caller can destroy the children without walking a list that
// may change under it.
std::vector<SceneObject*> ChildrenOf(const SceneObject& o) {
    std::vector<SceneObject*> out;
    for (auto& child : o.children()) out.push_back(child.get());
    return out;
}

class SceneFlowTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // Each build adds one at its own build index, so a test can tell which scene was loaded
        // and how often.
        SceneManager::SetBuildList({{"Menu", [this] { ++built[0]; }},
                                    {"Game", [this] { ++built[1]; }},
                                    {"Results", [this] { ++built[2]; }},
                                    {"Tutorial", [this] { ++built[3]; }}});
        SceneManager::LoadSceneImmediately(0);
        // The load just above counted itself; tests start from zero.
        built[0] = 0;
    }
    int built[4] = {};
};

TEST_F(SceneFlowTest, PlayLoadsTheGameSceneAtTheEndOfTheFrame) {
    auto& play = SceneObject::Create("Play").AddComponent<PlayButton>();
    play.OnClick_Play();
    EXPECT_EQ(built[1], 0) << "a load waits for the frame's end";
    Step();
    EXPECT_EQ(built[1], 1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
}

TEST_F(SceneFlowTest, GoToSceneSwitchesInTheBackgroundToItsIndex) {
    auto& go = SceneObject::Create("Tutorial Button").AddComponent<GoToScene>();
    go.LoadScene(3);
    // The load runs in the background, so a few frames are allowed and the exact one isn't
    // checked.
    Step(3);
    EXPECT_EQ(built[3], 1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 3);
}

TEST_F(SceneFlowTest, MainMenuLoaderRebuildsAMissingCopyAfterAFifthOfARealSecond) {
    struct Case {
        const char* name;
        float timeScale;
        bool hasChild;
    };
    // The paused case shows that the delay runs on real time, and the last one that a child
    // already there is kept and not doubled.
    for (Case c : {Case{"normal time", 1, false}, Case{"paused", 0, false},
                   Case{"copy still there", 1, true}}) {
        SCOPED_TRACE(c.name);
        SceneObject& profile = testing_support::BuildProfileScene();
        Data& data = *profile.GetComponent<Data>();
        data.Character = 2;
        // The copy the profile built at creation went away with the last round.
        for (auto* child : ChildrenOf(profile)) platform::Destroy(*child);
        // The list is checked only after a frame, once the destroyed children have left it.
        Step();
        ASSERT_TRUE(profile.children().empty());
        // The name differs from the "Player" the loader builds, so the last check can tell a kept
        // child from a new one.
        if (c.hasChild) SceneObject::Create("Badge", &profile);
        Time::SetTimeScale(c.timeScale);

        SceneObject::Create("Loader").AddComponent<MainMenuLoader>();
        Step(5, 0.03);  // 0.15 s
        EXPECT_EQ(profile.children().size(), c.hasChild ? 1u : 0u) << "not before 0.2 s";
        // Eight frames of 0.03 s make 0.24 s, past the 0.2 s delay.
        Step(3, 0.03);
        ASSERT_EQ(profile.children().size(), 1u);
        EXPECT_EQ(profile.children()[0]->name, c.hasChild ? "Badge" : "Player");
        Time::SetTimeScale(1);
        platform::Destroy(profile);  // it survives scene loads: the next case makes its own
        Step();
    }
}

TEST_F(SceneFlowTest, PauseStopsTimeAndResumesAtNormalSpeedWhateverCameBefore) {
    // Starts at half speed, so the 1 expected at the end proves that the overlay doesn't put the
    // earlier speed back.
    Time::SetTimeScale(0.5f);
    auto& overlay = SceneObject::Create("Pause").AddComponent<PauseOverlay>();
    EXPECT_EQ(Time::timeScale(), 0);
    const double before = Time::time();
    Step(10);
    EXPECT_EQ(Time::time(), before) << "scaled time stands still";
    overlay.SetEnabled(false);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(SceneFlowTest, TimeScalerFollowsItsSlider) {
    auto& o = SceneObject::Create("Speed");
    auto& slider = o.AddComponent<platform::Slider>();
    auto& scaler = o.AddComponent<TimeScaler>();
    // The test joins slider and scaler itself. The handler takes no value, so the scaler has to
    // read the slider's own.
    slider.onValueChanged.AddListener(scaler, [&](float) { scaler.OnValueChange_TimeScale(); });
    slider.SetValue(0.5f);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    const double before = Time::time();
    Step(6, 0.1);
    EXPECT_NEAR(Time::time() - before, 0.3, 1e-6) << "half of 0.6 real seconds";
}

TEST_F(SceneFlowTest, EverySceneStartsAtNormalSpeed) {
    // No time scale is negative here, so -1 left over would mean that the scene was never built.
    float seen = -1;
    // The scale is read inside the build function: GameSceneBuild has to reset it before running
    // that function, not after, or objects made there would start with time stopped.
    SceneManager::SetBuildList(
        {GameSceneBuild("Menu", [] {}), GameSceneBuild("Game", [&] { seen = Time::timeScale(); })});
    Time::SetTimeScale(0);  // say, a pause overlay still up when the player left
    SceneManager::LoadScene(1);
    Step();
    EXPECT_EQ(seen, 1) << "already while the scene is built";
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(SceneFlowTest, TargetFramesSetsThirtyAFrameAtCreation) {
    // A different rate is set first, so the 30 can only come from the component. No frame is
    // stepped, so it has to be set during creation.
    Time::SetTargetFrameRate(60);
    SceneObject::Create("Pace").AddComponent<TargetFrames>();
    EXPECT_EQ(Time::targetFrameRate(), 30);
}

}  // namespace
