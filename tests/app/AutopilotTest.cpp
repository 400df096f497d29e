// The autopilot plays whole rounds of the real program through the controls on screen: it
// reaches the exit of a small maze, and it takes or turns down the revive offer as told. In a
// small corridor scene, the way it plans keeps out of a trap's reach and off the trap's plate;
// it keeps to the coin it chose and gives a coin up for good; it waits while a trap closes the
// way (a bot by a plate only so long), backing out of the trap's reach first; held up against
// a corner, it pushes sideways a moment, one side then the other.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Autopilot.h"
#include "app/ProgramRun.h"
#include "bots/Enemy.h"
#include "maze/TrapFixture.h"
#include "platform/pathfinding/GridGraph.h"
#include "profile/ProfileFixture.h"
#include "round/Coin.h"
#include "round/Exit.h"

using namespace testing_support;

namespace {

/// The events of one headless round run with the autopilot, in order.
std::vector<nlohmann::json> PlayRound(const TempDir& dir, const std::string& args) {
    const ProgramRun run =
        RunProgram("--headless --mute --autopilot --data-dir data --event-log events.jsonl " + args,
                   dir.path());
    EXPECT_EQ(run.code, 0) << args << "\n" << run.err;
    return ReadJsonLines(dir.path() / "events.jsonl");
}

std::vector<nlohmann::json> Named(const std::vector<nlohmann::json>& events,
                                  const std::string& name) {
    std::vector<nlohmann::json> out;
    for (const auto& e : events)
        if (e.value("event", "") == name) out.push_back(e);
    return out;
}

}  // namespace

TEST(Autopilot, ReachesTheExitOfASmallMaze) {
    TempDir dir;
    const auto events = PlayRound(dir, "--difficulty 0 --seed 3");
    const auto ends = Named(events, "roundEnd");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["outcome"], "Escaped");
    EXPECT_TRUE(Named(events, "death").empty());
    // Escaping pays into the wallet that the program saved when the menu came back.
    const auto saves = Named(events, "save");
    ASSERT_FALSE(saves.empty());
    EXPECT_GT(saves.back()["money"].get<int>(), 0);
}

TEST(Autopilot, TakesTheReviveOfferUnlessToldToDecline) {
    struct Case {
        const char* flags;
        bool revived;
    };
    for (const Case c : {Case{"", true}, Case{"--decline-revive", false}}) {
        SCOPED_TRACE(c.flags);
        TempDir dir;
        // The player killed three seconds after the spawn, as the zone kills: while the zone's
        // countdown still runs (a minute at difficulty 1), whatever the maze.
        const auto events =
            PlayRound(dir, std::string("--difficulty 1 --seed 3 --kill-player-after 3 ") + c.flags);
        const auto deaths = Named(events, "death");
        ASSERT_FALSE(deaths.empty());
        EXPECT_EQ(deaths[0]["cause"], "DeathImmediate");
        const auto decisions = Named(events, "deathDecision");
        ASSERT_FALSE(decisions.empty());
        ASSERT_TRUE(decisions[0]["offer"].get<bool>());  // the first death is offered a revive
        EXPECT_EQ(Named(events, "advert").size(), c.revived ? 1u : 0u);
        EXPECT_EQ(Named(events, "revive").size(), c.revived ? 1u : 0u);
        const auto ends = Named(events, "roundEnd");
        ASSERT_EQ(ends.size(), 1u);
        if (!c.revived) {
            // Turned down at once: the round ends as a death within a second of the offer
            // (left alone, the offer would stay up until the zone's countdown runs out).
            EXPECT_EQ(ends[0]["outcome"], "Died");
            EXPECT_EQ(decisions.size(), 1u);
            EXPECT_LE(ends[0]["frame"].get<int>() - decisions[0]["frame"].get<int>(), 30);
        }
    }
}

namespace {

using platform::SceneObject;
using platform::Vec2;

constexpr float kBody = 0.24f;  // the characters' body radius

/// A corridor of three cells of 2 units along x, the middle one on the origin, walled all
/// round, with the grid the game lays over it (four nodes a cell side).
class AutopilotWayTest : public trap_testing::TrapTest {
protected:
    void SetUp() override {
        TrapTest::SetUp();
        Wall({0, 1}, {6.2f, 0.2f});
        Wall({0, -1}, {6.2f, 0.2f});
        Wall({-3, 0}, {0.2f, 2.2f});
        Wall({3, 0}, {0.2f, 2.2f});
        for (float x : {-2.0f, 0.0f, 2.0f}) InsideArea({x, 0});
        grid.SetDimensions(12, 4, 0.5f);
        grid.obstacleLayerMask = (1u << 8) | (1u << trap_testing::kTrapsLayer);
    }

    static void Wall(Vec2 at, Vec2 size) {
        SceneObject& o = SceneObject::Create("Wall");
        o.layer = 8;
        o.transform().SetLocalPosition({at.x, at.y, 0});
        o.AddComponent<platform::BoxCollider2D>().SetSize(size);
    }

    /// Spikes on the middle cell's wall below (`below`) or above, set up and hidden, with their
    /// plate at `plate`.
    game::Spikes& SpikesWithPlate(bool below, Vec2 plate) {
        game::Spikes& spikes = MakeSpikes();
        SceneObject& pivot = *spikes.sceneObject().parent();
        pivot.transform().SetLocalRotationZ(below ? 90.0f : -90.0f);
        SceneObject& p = SceneObject::Create("Plate", &pivot);
        p.transform().SetPosition({plate.x, plate.y, 0});
        auto& box = p.AddComponent<platform::BoxCollider2D>();
        box.SetSize({0.7f, 0.7f});
        box.SetTrigger(true);
        p.AddComponent<game::PressurePlate>().changePositionRandomly = false;
        Step();
        spikes.Setup();
        Step();
        return spikes;
    }

    /// Points every 2 cm along the way's corners.
    static std::vector<Vec2> Along(const std::vector<Vec2>& way) {
        std::vector<Vec2> points;
        for (size_t i = 1; i < way.size(); ++i) {
            const Vec2 a = way[i - 1], b = way[i];
            const int n = std::max(1, static_cast<int>(Vec2::Distance(a, b) / 0.02f));
            for (int k = 0; k <= n; ++k)
                points.push_back(a + (b - a) * (static_cast<float>(k) / static_cast<float>(n)));
        }
        return points;
    }

    app::Autopilot pilot{app::AutopilotSettings{}};
    platform::pathfinding::GridGraph grid;
};

}  // namespace

// The spikes come out of the wall below the middle cell and fill its lower half. The way runs
// from the lower half of the left cell to that of the right one, straight across them.
struct SpikeCase {
    const char* what;
    Vec2 plate;
    bool botByPlate, sprung, offPlate;
};

class AutopilotSpikeWayTest : public AutopilotWayTest,
                              public ::testing::WithParamInterface<SpikeCase> {};

TEST_P(AutopilotSpikeWayTest, KeepsOutOfTheSpikesReachAndOffTheirPlate) {
    const SpikeCase& c = GetParam();
    game::Spikes& spikes = SpikesWithPlate(true, c.plate);
    if (c.botByPlate)
        SceneObject::Create("Bot").AddComponent<game::Enemy>().transform().SetPosition(
            {c.plate.x + 0.8f, c.plate.y, 0});
    if (c.sprung) {
        spikes.Extend();
        Step(3);
    }
    const auto way = pilot.WayOn(grid, {-2.5f, -0.4f}, {2.5f, -0.4f}, kBody);
    ASSERT_GE(way.size(), 2u);
    EXPECT_EQ(way.front(), (Vec2{-2.5f, -0.4f}));
    EXPECT_EQ(way.back(), (Vec2{2.5f, -0.4f}));
    for (const Vec2 p : Along(way)) {
        // Out, the spikes reach from the wall up to the cell's middle line, 0.8 either side.
        if (std::abs(p.x) < 0.8f + kBody) {
            ASSERT_GT(p.y, kBody + 0.05f) << p.x << "," << p.y;
        }
        const Vec2 gap{std::max(std::abs(p.x - c.plate.x) - 0.35f, 0.0f),
                       std::max(std::abs(p.y - c.plate.y) - 0.35f, 0.0f)};
        if (c.offPlate) {
            ASSERT_GT(gap.Length(), kBody) << p.x << "," << p.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Autopilot, AutopilotSpikeWayTest,
    ::testing::Values(SpikeCase{"PlateInTheirReach", {0, -0.3f}, false, false, true},
                      SpikeCase{"BotByThePlate", {0, -0.3f}, true, false, true},
                      SpikeCase{"SpikesOut", {0, -0.3f}, false, true, true},
                      // A plate across the far half is crossed there: out of the spikes' reach
                      // it is harmless.
                      SpikeCase{"PlateOnTheFarSide", {0.2f, 0.45f}, false, false, false}),
    [](const ::testing::TestParamInfo<SpikeCase>& info) { return std::string(info.param.what); });

TEST_F(AutopilotWayTest, FindsNoWayWhileSpikesCloseTheCorridorAndGoesOnOnceTheyAreBack) {
    // Spikes in both walls of the middle cell: out together they fill the corridor.
    game::Spikes& below = SpikesWithPlate(true, {-0.4f, -0.4f});
    game::Spikes& above = SpikesWithPlate(false, {0.4f, 0.4f});
    below.Extend();
    above.Extend();
    Step(3);
    EXPECT_TRUE(pilot.WayOn(grid, {-2.5f, 0}, {2.5f, 0}, kBody).empty());
    Step(120);  // through their hold and back into the walls
    ASSERT_FALSE(below.Activated || above.Activated);
    EXPECT_GE(pilot.WayOn(grid, {-2.5f, 0}, {2.5f, 0}, kBody).size(), 2u);
}

namespace {

/// The corridor scene with the exit in the right cell's middle.
class AutopilotPlanTest : public AutopilotWayTest {
protected:
    void SetUp() override {
        AutopilotWayTest::SetUp();
        SceneObject& exit = SceneObject::Create("Exit");
        exit.AddComponent<game::Exit>();
        exit.transform().SetPosition({kExit.x, kExit.y, 0});
    }

    static void Coin(Vec2 at) {
        SceneObject& coin = SceneObject::Create("Coin");
        coin.AddComponent<game::Coin>();
        coin.transform().SetPosition({at.x, at.y, 0});
    }

    static constexpr Vec2 kExit{2.5f, 0};
};

}  // namespace

TEST_F(AutopilotPlanTest, KeepsToTheCoinItChoseWhileTheWayToItStaysShort) {
    const Vec2 chosen{-0.3f, 0.5f};
    Coin(chosen);
    pilot.PlanOn(grid, {-2.5f, 0}, kBody);
    ASSERT_TRUE(pilot.hasPath());
    EXPECT_EQ(pilot.target(), chosen);
    // A nearer coin turns up: choosing afresh would swing between the two and reach neither.
    Coin({-1.6f, -0.4f});
    pilot.PlanOn(grid, {-2.4f, 0}, kBody);
    ASSERT_TRUE(pilot.hasPath());
    EXPECT_EQ(pilot.target(), chosen);
}

TEST_F(AutopilotPlanTest, GivesUpACoinInATrapsReachForGood) {
    // The spikes below the middle cell reach up to its middle line; the coin lies in that half.
    game::Spikes& spikes = SpikesWithPlate(true, {0.2f, 0.45f});
    const Vec2 coin{0, -0.4f}, at{-2.5f, -0.4f};
    Coin(coin);
    pilot.PlanOn(grid, at, kBody);
    ASSERT_TRUE(pilot.hasPath());
    EXPECT_EQ(pilot.target(), kExit);
    // The spikes go (and their plate with them): the coin is worth the way now, to a pilot that
    // has not given it up; this one keeps to the exit.
    platform::Destroy(*spikes.sceneObject().parent());
    Step();
    app::Autopilot fresh{app::AutopilotSettings{}};
    fresh.PlanOn(grid, at, kBody);
    ASSERT_TRUE(fresh.hasPath());
    EXPECT_EQ(fresh.target(), coin);
    pilot.PlanOn(grid, at, kBody);
    ASSERT_TRUE(pilot.hasPath());
    EXPECT_EQ(pilot.target(), kExit);
}

// Spikes in both walls of the middle cell, their plates at (-0.4, -0.4) and (0.4, 0.4): out
// together, or each with a bot by its plate, they close the corridor.
struct WaitCase {
    const char* what;
    bool out;        // the spikes are out (else a bot stands by each plate)
    int waitFrames;  // the longest wait for a bot by a plate
    Vec2 at;         // where the player stands
    bool waits, toExit;
};

class AutopilotWaitTest : public AutopilotPlanTest,
                          public ::testing::WithParamInterface<WaitCase> {};

TEST_P(AutopilotWaitTest, WaitsWhileATrapClosesTheWay) {
    const WaitCase& c = GetParam();
    game::Spikes& below = SpikesWithPlate(true, {-0.4f, -0.4f});
    game::Spikes& above = SpikesWithPlate(false, {0.4f, 0.4f});
    if (c.out) {
        below.Extend();
        above.Extend();
        Step(3);
    } else {
        for (const Vec2 bot : {Vec2{0.4f, -0.4f}, Vec2{-0.4f, 0.4f}})
            SceneObject::Create("Bot").AddComponent<game::Enemy>().transform().SetPosition(
                {bot.x, bot.y, 0});
    }
    app::Autopilot waiter{app::AutopilotSettings{.waitFrames = c.waitFrames}};
    waiter.PlanOn(grid, c.at, kBody);
    EXPECT_EQ(waiter.waiting(), c.waits);
    EXPECT_EQ(waiter.hasPath(), !c.waits);
    if (c.waits) return;
    if (c.toExit) {
        EXPECT_EQ(waiter.target(), kExit);
    } else {
        // Backing out: the body clear of the spikes' box, a step back on the near side.
        EXPECT_LT(waiter.target().x, -(0.8f + kBody)) << waiter.target().x;
        EXPECT_LT(Vec2::Distance(waiter.target(), c.at), 1.0f) << waiter.target().x;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Autopilot, AutopilotWaitTest,
    ::testing::Values(WaitCase{"ForSpikesOut", true, 150, {-2.5f, 0}, true, false},
                      // However long it has waited: spikes out are back in a second.
                      WaitCase{"ForSpikesOutHoweverLong", true, 0, {-2.5f, 0}, true, false},
                      WaitCase{"ForBotsByThePlates", false, 150, {-2.5f, 0}, true, false},
                      // Waited long enough for the bots: on past them to the exit.
                      WaitCase{"ForBotsByThePlatesOnlySoLong", false, 0, {-2.5f, 0}, false, true},
                      // Inside the reach of the spikes the bots may spring, on the near side: out
                      // of it first, back the way it came.
                      WaitCase{
                          "AfterBackingOutOfTheReach", false, 150, {-0.9f, -0.5f}, false, false}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.what); });

TEST(Autopilot, PushesSidewaysAMomentWhenHeldUpOneSideThenTheOther) {
    app::Autopilot pilot{app::AutopilotSettings{.stuckFrames = 5, .unstickFrames = 3}};
    const Vec2 east{1, 0};
    std::vector<Vec2> pushes;
    for (int frame = 0; frame < 20; ++frame) pushes.push_back(pilot.Unstick({3, 3}, east, 0.5f));
    // Frames 0-5: pushing east and getting nowhere; 6-8 sideways; 9-13 east again, held up
    // again; 14-16 to the other side; then east.
    auto sideways = [](Vec2 p) { return std::abs(p.y) > 0.9f && p.x < 0 && p.x > -0.5f; };
    for (int frame = 0; frame < 20; ++frame) {
        SCOPED_TRACE(frame);
        const Vec2 p = pushes[static_cast<size_t>(frame)];
        const bool aside = (frame >= 6 && frame <= 8) || (frame >= 14 && frame <= 16);
        if (aside)
            EXPECT_TRUE(sideways(p)) << p.x << "," << p.y;
        else
            EXPECT_EQ(p, east);
    }
    EXPECT_LT(pushes[6].y * pushes[14].y, 0);  // the sides differ
}

TEST(Autopilot, DoesNotPushSidewaysWhileGettingSomewhereOrHoldingStill) {
    struct Case {
        const char* what;
        Vec2 step;  // how far the player gets each frame
        Vec2 direction;
    };
    for (const Case c : {Case{"moving", {0.3f, 0}, {1, 0}}, Case{"waiting", {0, 0}, {0, 0}}}) {
        SCOPED_TRACE(c.what);
        app::Autopilot pilot{app::AutopilotSettings{.stuckFrames = 5, .unstickFrames = 3}};
        Vec2 at{3, 3};
        for (int frame = 0; frame < 30; ++frame, at = at + c.step)
            ASSERT_EQ(pilot.Unstick(at, c.direction, 0.5f), c.direction) << frame;
    }
}
