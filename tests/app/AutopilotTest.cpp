// The autopilot plays whole rounds of the real program through the controls on screen: it
// reaches the exit of a small maze, and it takes or turns down the revive offer as told.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ProgramRun.h"
#include "profile/ProfileFixture.h"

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
        // A round in which the player dies early, while the zone's countdown still runs.
        const auto events = PlayRound(dir, std::string("--difficulty 1 --seed 42 ") + c.flags);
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
