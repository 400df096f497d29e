/*
 * Checks that the restart waits in scaled time and then rebuilds the scene that is active.
 */
#include "round/Restarter.h"

#include "RoundFixture.h"

namespace {

using namespace round_testing;

class RestarterTest : public RoundTest {};

TEST_F(RestarterTest, ReloadsTheActiveSceneAfterItsTimeOfGameTime) {
    int builds = 0;
    UseScenes([&builds] {
        ++builds;
        // Only the first build makes a restarter, so the reloaded scene doesn't restart again.
        if (builds > 1) return;
        // Switched on once its time is set: the routine starts at creation.
        auto& o = SceneObject::Create("Restarter");
        o.SetActive(false);
        o.AddComponent<game::Restarter>().Time = 2;
        o.SetActive(true);
    });
    LoadGame();
    platform::Time::SetTimeScale(0);
    Step(300);
    EXPECT_EQ(builds, 1) << "a paused game holds the restart";
    platform::Time::SetTimeScale(1);
    // 119 frames of 1/60 s are 1.98 s, just short of 2; two more pass it.
    Step(119);
    EXPECT_EQ(builds, 1);
    Step(2);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(platform::SceneManager::GetActiveScene().buildIndex(), 1);
}

}  // namespace
