// The saw: hidden in its wall until triggered, once out along its corridor, then gone.
#include <cmath>
#include <vector>

#include "TrapFixture.h"
#include "platform/pathfinding/AstarPath.h"

using namespace platform;
using game::Saw;
using Phase = game::Saw::Phase;
using trap_testing::TrapTest;

namespace {

struct Sample {
    double time;
    Phase phase;
    Vec2 position;
    float radius;
};

/// Steps until the saw is off (at most 10 s), one sample per frame after each step.
std::vector<Sample> RunToTheEnd(Engine& engine, Saw& saw) {
    std::vector<Sample> out;
    for (int i = 0; i < 600 && saw.phase != Phase::Off; ++i) {
        engine.Step(testing_support::kDt);
        out.push_back(
            {Time::time(), saw.phase, saw.transform().position().xy(), saw.collider->radius()});
    }
    return out;
}

double PhaseSeconds(const std::vector<Sample>& s, Phase p) {
    double first = -1, last = -1;
    for (const Sample& x : s)
        if (x.phase == p) {
            if (first < 0) first = x.time;
            last = x.time;
        }
    return first < 0 ? 0 : last - first + testing_support::kDt;
}

}  // namespace

TEST_F(TrapTest, Saw_DefaultsComeOutRunGoBackAndSwitchOff) {
    Saw& saw = MakeSaw();
    Step();
    // Hidden half a unit into the left wall, touching nothing.
    EXPECT_NEAR(Pos(saw).x, -1.0f, 1e-5);
    EXPECT_EQ(saw.collider->radius(), 0);
    EXPECT_FLOAT_EQ(saw.normalSize, 0.6f);
    EXPECT_FALSE(saw.SawModel->activeSelf());  // nothing of the blade shows out of the wall

    saw.Trap();
    EXPECT_TRUE(saw.used);
    EXPECT_EQ(saw.phase, Phase::ComingOut);
    EXPECT_FLOAT_EQ(saw.collider->radius(), 0.6f);
    EXPECT_TRUE(saw.SawModel->activeSelf());
    const float spinBefore = saw.SawModel->transform().localEulerAngles().z;
    const auto samples = RunToTheEnd(engine, saw);
    ASSERT_EQ(saw.phase, Phase::Off);

    EXPECT_NEAR(PhaseSeconds(samples, Phase::ComingOut), 0.5, 0.02);
    EXPECT_NEAR(PhaseSeconds(samples, Phase::Running), 3.0, 0.02);
    EXPECT_NEAR(PhaseSeconds(samples, Phase::GoingBack), 0.5, 0.02);
    for (const Sample& s : samples) {
        if (s.phase == Phase::ComingOut) {
            EXPECT_GE(s.position.x, -1.0f - 1e-5);
            EXPECT_LE(s.position.x, -0.5f + 1e-5);
            EXPECT_NEAR(s.position.y, 0, 1e-5);
        }
        if (s.phase == Phase::Running) {
            EXPECT_NEAR(s.position.x, -0.5f, 1e-5);  // fully out, running down
            EXPECT_LE(s.position.y, 1e-5);
            EXPECT_GE(s.position.y, -4 - 1e-5);
        }
    }
    // Going back: the radius falls from 2, and the saw moves back only half of extendDist.
    float lastRadius = 3;
    bool first = true;
    for (const Sample& s : samples) {
        if (s.phase != Phase::GoingBack) continue;
        if (first) {
            EXPECT_FLOAT_EQ(s.radius, 2);  // 2 x (0.5 - 0) / 0.5
        }
        first = false;
        EXPECT_LT(s.radius, lastRadius);
        lastRadius = s.radius;
        EXPECT_NEAR(s.position.y, -4, 1e-5);
        EXPECT_GT(s.position.x, -0.75f);
    }
    // Off: back at the end of its run, radius 0, its object switched off.
    EXPECT_EQ(saw.collider->radius(), 0);
    EXPECT_NEAR(Pos(saw).x, -0.5f, 1e-5);
    EXPECT_NEAR(Pos(saw).y, -4, 1e-5);
    EXPECT_FALSE(saw.sceneObject().activeSelf());
    // It spun all the while, at Speed degrees a second.
    const float spun = saw.SawModel->transform().localEulerAngles().z - spinBefore;
    EXPECT_NEAR(spun, 180 * 4.0, 180 * 0.05);
}

TEST_F(TrapTest, Saw_TrapsOnceOnly) {
    Saw& saw = MakeSaw();
    Step();
    saw.Trap();
    Step(60);  // running
    const Vec2 during = Pos(saw);
    saw.Trap();
    EXPECT_EQ(saw.phase, Phase::Running);
    Step();
    EXPECT_LT(Pos(saw).y, during.y);  // one run goes on, not restarted
    RunToTheEnd(engine, saw);
    saw.Trap();
    Step(5);
    EXPECT_FALSE(saw.sceneObject().activeSelf());
    EXPECT_EQ(saw.phase, Phase::Off);
}

TEST_F(TrapTest, Saw_TrapBeforeItsFirstUpdateHidesItFirst) {
    Saw& saw = MakeSaw();
    saw.Trap();
    EXPECT_NEAR(saw.startPos.x, -1.0f, 1e-5);
    Step(40);
    EXPECT_NEAR(Pos(saw).x, -0.5f, 1e-4);  // out by extendDist from its wall, not beyond
    EXPECT_FLOAT_EQ(saw.normalSize, 0.6f);
}

TEST_F(TrapTest, Saw_UntriggeredTouchesNothing) {
    InsideArea({0, 0});
    Saw& saw = MakeSaw();
    auto* onIt = Body({-1.0f, 0});  // right over the hidden saw
    Step(120);
    EXPECT_EQ(saw.collider->radius(), 0);
    EXPECT_EQ(onIt->Health(), 30);
}

TEST_F(TrapTest, Saw_KillsInTheCorridorOnly) {
    for (Vec2 c : {Vec2{0, 0}, Vec2{0, -2}, Vec2{0, -4}, Vec2{-2, -2}, Vec2{-2, -4}}) InsideArea(c);
    MakeSaw();
    Saw& saw = *FindObjectOfType<Saw>();
    // First touched while the probe beside the blade still overlaps the cell above as well.
    auto* inCorridor = Body({-0.3f, -2});
    auto* lastCell = Body({0.6f, -4});  // reached only by the going-back radius
    // Behind the corridor's left wall, touched by the going-back radius of 2.
    auto* behindWall = Body({-1.5f, -4});
    auto* noHealth = Body({-0.6f, -3}, "Player", false);
    auto* untagged = Body({-0.4f, -1}, "Untagged");
    (void)noHealth;
    Step();
    saw.Trap();
    RunToTheEnd(engine, saw);
    EXPECT_EQ(inCorridor->Health(), 0);
    EXPECT_EQ(lastCell->Health(), 0);
    EXPECT_EQ(behindWall->Health(), 30);
    EXPECT_EQ(untagged->Health(), 30);
}

TEST_F(TrapTest, Saw_StopsWhileTheTimeScaleIsZero) {
    Saw& saw = MakeSaw();
    Step();
    saw.Trap();
    Step(60);
    const Vec2 at = Pos(saw);
    const float spin = saw.SawModel->transform().localEulerAngles().z;
    Time::SetTimeScale(0);
    Step(120);
    Time::SetTimeScale(1);
    EXPECT_EQ(Pos(saw), at);
    EXPECT_EQ(saw.SawModel->transform().localEulerAngles().z, spin);
    EXPECT_EQ(saw.phase, Phase::Running);
}

TEST_F(TrapTest, Saw_BotsRouteAroundTheRunningBladeUntilItHasGone) {
    // An open 6 x 8 field: the saw's corridor without walls, so that a path can go round.
    auto& astar = SceneObject::Create("A*").AddComponent<pathfinding::AstarPath>();
    auto& grid = astar.AddGraph<pathfinding::GridGraph>();
    grid.SetDimensions(24, 32, 0.5f);
    grid.obstacleLayerMask = (1u << 8) | (1u << trap_testing::kTrapsLayer);
    Saw& saw = MakeSaw();
    // Cells' inside areas are no obstacle.
    for (Vec2 c : {Vec2{0, 0}, Vec2{0, -2}, Vec2{0, -4}}) InsideArea(c);
    Step();
    grid.Scan();
    EXPECT_EQ(grid.WalkableCount(), grid.nodeCount());

    saw.Trap();
    Step(90);  // running, a third of the way down
    ASSERT_EQ(saw.phase, Phase::Running);
    const Vec2 blade = Pos(saw);
    EXPECT_FALSE(grid.IsWalkable(grid.NodeAt(blade)));
    pathfinding::Path path;
    ASSERT_TRUE(astar.SearchPath({blade.x, blade.y + 2.5f}, {blade.x, blade.y - 2.5f}, path));
    for (Vec2 p : path.vectorPath) EXPECT_GT(Vec2::Distance(p, blade), 0.6f) << p.x << "," << p.y;

    RunToTheEnd(engine, saw);
    Step();
    EXPECT_EQ(grid.WalkableCount(), grid.nodeCount()) << "nodes left blocked behind the saw";
}
