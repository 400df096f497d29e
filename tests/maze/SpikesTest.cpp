// The spikes: hidden in their wall, pushed out, held, pulled back, ready again.
#include <vector>

#include "TrapFixture.h"

using namespace platform;
using game::Spikes;
using Phase = game::Spikes::Phase;
using trap_testing::TrapTest;

namespace {

/// Steps until the cycle is over (at most 5 s).
void RunCycle(Engine& engine, Spikes& spikes) {
    for (int i = 0; i < 300 && spikes.Activated; ++i) engine.Step(testing_support::kDt);
}

}  // namespace

TEST_F(TrapTest, Spikes_SetupHidesThemInTheirWall) {
    Spikes& spikes = MakeSpikes();
    spikes.Setup();
    EXPECT_EQ(spikes.normalSize, (Vec2{1, 1.6f}));
    EXPECT_EQ(spikes.collider->size(), (Vec2{0, 0}));
    EXPECT_FALSE(spikes.collider->enabled());
    EXPECT_FALSE(spikes.spriteView->enabled());
    EXPECT_NEAR(spikes.startPos.x, -0.5f, 1e-5);
    EXPECT_NEAR(Pos(spikes).x, -1.5f, 1e-5);
    EXPECT_EQ(spikes.phase, Phase::Hidden);
}

TEST_F(TrapTest, Spikes_CyclePushesOutHoldsPullsBackAndCanRunAgain) {
    Spikes& spikes = MakeSpikes();
    spikes.Setup();
    spikes.Extend();
    EXPECT_TRUE(spikes.Activated);
    EXPECT_TRUE(spikes.spriteView->enabled());
    EXPECT_TRUE(spikes.collider->enabled());
    Step(6);  // 0.1 s: half way out
    EXPECT_EQ(spikes.phase, Phase::PushingOut);
    EXPECT_NEAR(Pos(spikes).x, -1.0f, 0.02f);
    Step(10);
    EXPECT_EQ(spikes.phase, Phase::Holding);
    EXPECT_EQ(Pos(spikes), spikes.startPos.xy());
    EXPECT_EQ(spikes.collider->size(), (Vec2{1, 1.6f}));

    spikes.Extend();  // ignored while out
    Step(30);
    EXPECT_EQ(spikes.phase, Phase::PullingBack);
    // Halved on every frame of the pull-back.
    const Vec2 before = spikes.size;
    Step();
    EXPECT_EQ(spikes.size, before * 0.5f);
    RunCycle(engine, spikes);
    EXPECT_EQ(spikes.phase, Phase::Hidden);
    EXPECT_FALSE(spikes.collider->enabled());
    EXPECT_FALSE(spikes.spriteView->enabled());
    EXPECT_EQ(spikes.collider->size(), (Vec2{0, 0}));
    EXPECT_NEAR(Pos(spikes).x, -1.5f, 0.05f);  // about where they started, not snapped

    spikes.Extend();  // after the cycle: a new one
    EXPECT_EQ(spikes.phase, Phase::PushingOut);
    Step(20);
    EXPECT_EQ(spikes.phase, Phase::Holding);
    EXPECT_EQ(Pos(spikes), spikes.startPos.xy());
}

TEST_F(TrapTest, Spikes_NoHoldMeansNoSnap) {
    struct Case {
        float idleTime;
        float endsPastStart;
    };
    // 19 frames of 1/60 s over 0.31 s push a little over one unit; no pull-back to blur it.
    for (Case c : {Case{0, 19.f / 60 / 0.31f - 1}, Case{0.1f, 0}}) {
        SCOPED_TRACE(c.idleTime);
        Spikes& spikes = MakeSpikes();
        spikes.extentionTime = 0.31f;
        spikes.idleTime = c.idleTime;
        spikes.returningTime = 0;
        Step();
        spikes.Setup();
        spikes.Extend();
        RunCycle(engine, spikes);
        EXPECT_EQ(spikes.phase, Phase::Hidden);
        EXPECT_NEAR(Pos(spikes).x - spikes.startPos.x, c.endsPastStart, 1e-4);
        Destroy(*spikes.sceneObject().parent());
    }
}

TEST_F(TrapTest, Spikes_ExtendBeforeSetupDoesNothing) {
    Spikes& spikes = MakeSpikes();
    spikes.Extend();
    Step(10);
    EXPECT_FALSE(spikes.Activated);
    EXPECT_EQ(spikes.phase, Phase::NotSetUp);
    EXPECT_NEAR(Pos(spikes).x, -0.5f, 1e-5);
}

/// The wall is at x = -1: neither the collider nor the drawn part of the picture passes it.
TEST_F(TrapTest, Spikes_NeitherColliderNorPictureReachPastTheWall) {
    InsideArea({0, 0});
    InsideArea({-2, 0});  // the partner cell behind the wall
    Spikes& spikes = MakeSpikes();
    auto* behind = Body({-1.4f, 0});  // pressed against the far side of the wall
    auto* inCell = Body({-0.2f, 0.3f});
    Step();
    spikes.Setup();
    for (int cycle = 0; cycle < 2; ++cycle) {
        spikes.Extend();
        while (spikes.Activated) {
            if (spikes.collider->size().x > 0) {
                EXPECT_GE(spikes.collider->bounds().min().x, -1.0f - 1e-4)
                    << Spikes::PhaseName(spikes.phase);
            }
            const auto& picture = *spikes.spriteView;
            if (picture.enabled() && picture.cropMin.x < picture.cropMax.x) {
                EXPECT_GE(Pos(spikes).x + picture.size.x * (picture.cropMin.x - 0.5f), -1.0f - 1e-4)
                    << Spikes::PhaseName(spikes.phase);
            }
            Step();
        }
    }
    EXPECT_EQ(behind->Health(), 30);
    EXPECT_EQ(inCell->Health(), 0);
}

TEST_F(TrapTest, Spikes_HitOnlyWhenTheNearestPointIsInsideTheArea) {
    InsideArea({0, 0}, 1.0f);  // a small area: spikes reach beyond it up and down
    Spikes& spikes = MakeSpikes();
    auto* outside = Body({-0.3f, 0.95f});  // touched, its nearest point above the area
    auto* inside = Body({-0.1f, 0.2f});
    auto* noHealth = Body({-0.3f, -0.3f}, "Player", false);
    auto* untagged = Body({-0.5f, -0.6f}, "Untagged");
    (void)noHealth;
    Step();
    spikes.Setup();
    spikes.Extend();
    RunCycle(engine, spikes);
    EXPECT_EQ(outside->Health(), 30);
    EXPECT_EQ(inside->Health(), 0);
    EXPECT_EQ(untagged->Health(), 30);
}

TEST_F(TrapTest, Spikes_StopWhileTheTimeScaleIsZero) {
    Spikes& spikes = MakeSpikes();
    spikes.Setup();
    spikes.Extend();
    Step(6);
    const Vec2 at = Pos(spikes);
    Time::SetTimeScale(0);
    Step(120);
    Time::SetTimeScale(1);
    EXPECT_EQ(Pos(spikes), at);
    EXPECT_EQ(spikes.phase, Phase::PushingOut);
}
