// The real program's round as a tool reads it: the round group of `--dump-round`, and the
// event log of a round that ends in a death.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include <vector>
#include "app/ProgramRun.h"
#include "profile/ProfileFixture.h"

namespace {

namespace fs = std::filesystem;

class RoundEconomyRun : public ::testing::Test {
protected:
    // A folder of its own: the same test may run in several processes at once (ctest -j,
    // two checkouts on one machine).
    testing_support::TempDir temp;
    const fs::path dir = temp.path();

    int Run(const std::string& args) {
        return testing_support::RunProgram("--headless --data-dir data " + args, dir).code;
    }
};

TEST_F(RoundEconomyRun, TheRoundGroupShowsTheMoneyItsLabelTheCoinsAndTheOutcomeRecord) {
    const fs::path file = dir / "round.json";
    ASSERT_EQ(Run("--seed 3 --difficulty 1 --frames 240 --dump-round " + file.string()), 0);
    std::ifstream in(file);
    const auto j = nlohmann::json::parse(in);
    const auto& round = j["round"];
    ASSERT_TRUE(round.is_object());
    EXPECT_EQ(round["label"], std::to_string(round["roundMoney"].get<uint32_t>()));
    EXPECT_GT(round["coinsLeft"].get<int>(), 0);
    EXPECT_EQ(round["offerShown"], false);
    EXPECT_EQ(round["adUsed"], false);
    EXPECT_EQ(round["infoHolder"]["playerState"], "Died") << "not written before the round ends";
    EXPECT_EQ(round["infoHolder"]["money"], 0);
}

TEST_F(RoundEconomyRun, ADeathAtDifficultyZeroEndsOnTheMenuWithNothingPaid) {
    // The zone's countdown is 0 at difficulty 0: the player standing still dies with no offer.
    const fs::path log = dir / "events.jsonl";
    ASSERT_EQ(Run("--seed 1 --difficulty 0 --event-log " + log.string()), 0);
    std::vector<nlohmann::json> seen;
    for (const nlohmann::json& e : testing_support::ReadJsonLines(log)) {
        const std::string name = e["event"];
        const bool playerDeath = name == "death" && e["who"] == "Player";
        if (name == "scene" || playerDeath || name == "deathDecision" || name == "roundEnd" ||
            name == "payout" || name == "resultsDone")
            seen.push_back(e);
    }
    const std::vector<std::string> order{"scene",         "scene",       "death",
                                         "deathDecision", "roundEnd",    "scene",
                                         "payout",        "resultsDone", "scene"};
    ASSERT_EQ(seen.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(seen[i]["event"], order[i]) << i;
    EXPECT_EQ(seen[0]["index"], 0);
    EXPECT_EQ(seen[1]["index"], 1);
    EXPECT_EQ(seen[3]["offer"], false);
    EXPECT_NEAR(seen[3]["real"].get<double>() - seen[2]["real"].get<double>(), 3.0, 1.0 / 30 + 1e-6)
        << "three real seconds from the death to the decision";
    EXPECT_EQ(seen[4]["outcome"], "Died");
    EXPECT_EQ(seen[5]["index"], 2);
    EXPECT_EQ(seen[6]["walletAfter"], seen[6]["walletBefore"]);
    EXPECT_EQ(seen[8]["index"], 0);
}

}  // namespace
