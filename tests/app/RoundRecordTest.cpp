// The simulation's record of a round: the economy's rules it checks, the wallet carried from
// round to round, and the JSON a balance script reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RoundRecord.h"

using app::RoundRecord;

namespace {

// Escape and Death build records that already satisfy the economy's rules, so a test can break one
// field and know what caused the complaint. An escape pays the coins plus MaxHealth: Escape(4, 30,
// 10) ends at 44. The saved wallet follows the final one, and the player is credited with all the
// coins. The tests feed these records to the rule check, the wallet chain, the JSON conversion and
// the summary.
RoundRecord Escape(int coins, int maxHealth, int64_t before) {
    RoundRecord r;
    r.escaped = true;
    r.coins = r.coinsByPlayer = coins;
    r.maxHealth = maxHealth;
    r.walletBefore = before;
    r.walletAfter = r.savedWallet = before + coins + maxHealth;
    return r;
}

// The coins are recorded but not paid, so Death(3, 10) keeps the wallet at 10 before, after and in
// the save.
RoundRecord Death(int coins, int64_t wallet) {
    RoundRecord r;
    r.deathCause = "trap";
    r.coins = r.coinsByPlayer = coins;
    r.maxHealth = 30;
    r.walletBefore = r.walletAfter = r.savedWallet = wallet;
    return r;
}

}  // namespace

TEST(RoundRecord, EconomyProblemsNameEachBrokenRule) {
    struct Case {
        const char* name;
        RoundRecord round;
        const char* problem;  // a word of the one problem expected; null: none
    };
    std::vector<Case> cases = {
        {"escape pays coins and MaxHealth", Escape(4, 30, 10), nullptr},
        {"death pays nothing", Death(3, 10), nullptr},
        {"death that paid", Death(3, 10), "death paid"},
        {"escape short of the bonus", Escape(4, 30, 10), "paid 4"},
        {"money not from the player's pick-ups", Escape(4, 30, 0), "picked up 3"},
        {"two revives", Death(0, 0), "2 revives"},
        {"revive never offered", Death(0, 0), "never offered"},
        {"save file behind the wallet", Escape(1, 20, 5), "save file holds 5"},
    };
    // The edits go by row position, so a new row must be added at the end or these indices moved.
    // Wallet and save change together, or the save-file rule would complain as well. Here 10 + 3 =
    // 13 pays a dead player's coins.
    cases[2].round.walletAfter = cases[2].round.savedWallet = 13;
    // 10 + 4 = 14 leaves out the 30 of MaxHealth.
    cases[3].round.walletAfter = cases[3].round.savedWallet = 14;
    cases[4].round.coinsByPlayer = 3;
    // The offer is set so that only the number of revives is wrong; the next row does the reverse,
    // with one revive and no offer.
    cases[5].round.reviveOffered = true;
    cases[5].round.revives = 2;
    cases[6].round.revives = 1;
    // The save still holds the starting 5 while the wallet has reached 5 + 1 + 20 = 26.
    cases[7].round.savedWallet = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto problems = app::EconomyProblems(c.round);
        if (!c.problem) {
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        // Exactly one problem: a broken rule must not set off another.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
}

TEST(RoundRecord, ChainWalletsCarriesEachRoundsGainFromTheStart) {
    // Each round as played alone from the same profile (wallet 7).
    std::vector<RoundRecord> rounds = {Escape(2, 30, 7), Death(5, 7), Escape(0, 20, 7)};
    // Each gain is the round's own after minus before: 32, 0 and 20. Laid end to end from 7 they
    // give 39, 39 and 59, and the records are rewritten in place.
    EXPECT_EQ(app::ChainWallets(rounds, 7), 7 + 32 + 20);
    const std::vector<std::pair<int64_t, int64_t>> expected = {{7, 39}, {39, 39}, {39, 59}};
    for (size_t i = 0; i < rounds.size(); ++i) {
        EXPECT_EQ(rounds[i].walletBefore, expected[i].first) << i;
        EXPECT_EQ(rounds[i].walletAfter, expected[i].second) << i;
    }
}

TEST(RoundRecord, JsonHasTheFieldsBalanceScriptsReadAndReadsBack) {
    RoundRecord r = Escape(3, 30, 0);
    r.round = 2;
    r.seed = 9;
    r.revives = 1;
    r.reviveOffered = true;
    r.coinsByBots = 4;
    const app::Json j = app::ToJson(r);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    // The comparison covers order too, and the list is not alphabetical, so app::Json has to keep
    // its keys as they were inserted.
    EXPECT_EQ(keys, (std::vector<std::string>{"round", "seed", "difficulty", "character", "outcome",
                                              "deathCause", "coins", "maxHealth", "walletBefore",
                                              "walletAfter", "coinsPlaced", "coinsTaken",
                                              "reviveOffered", "reviveUsed", "botsEscaped",
                                              "botsDied", "gameSeconds", "frames", "msPerFrame"}));
    EXPECT_EQ(j["outcome"], "Escaped");
    EXPECT_TRUE(j["deathCause"].is_null());
    EXPECT_EQ(j["coinsTaken"], (app::Json{{"player", 3}, {"bots", 4}}));
    RoundRecord back;
    ASSERT_TRUE(app::FromJson(j, back));
    // Compared as JSON, so this vouches only for the fields that ToJson writes; savedWallet, for
    // one, is not among them.
    EXPECT_EQ(app::ToJson(back), j);
    // A record with most of its fields missing is refused, not filled in with defaults.
    EXPECT_FALSE(app::FromJson(app::Json{{"round", 1}}, back));
}

TEST(RoundRecord, SummaryCountsFailedRoundsApartFromTheWinRates) {
    std::vector<RoundRecord> rounds = {Escape(2, 30, 0), Death(1, 0), Death(0, 0), Death(0, 0)};
    rounds[0].character = 1;
    rounds[1].character = 1;
    // An error makes the round count as failed only. Its death must stay out of the died count,
    // the win rates and the mean of coins.
    rounds[3].error = "crash: Segmentation fault";
    const app::Json s = app::Summary(rounds, 5, 37);
    EXPECT_EQ(s["rounds"], 4);
    EXPECT_EQ(s["failed"], 1);
    EXPECT_EQ(s["escaped"], 1);
    EXPECT_EQ(s["died"], 2);
    // One escape in the three rounds that did not fail, rounded to three decimals; an unrounded
    // third would not match.
    EXPECT_DOUBLE_EQ(s["winRate"].get<double>(), 0.333);
    EXPECT_DOUBLE_EQ(s["winRateByCharacter"]["1"]["winRate"].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ(s["winRateByCharacter"]["0"]["winRate"].get<double>(), 0.0);
    // (2 + 1 + 0) / 3 = 1; counting the failed round as well would give 0.75.
    EXPECT_DOUBLE_EQ(s["meanCoins"].get<double>(), 1.0);
    // Both wallet figures are the arguments passed in, not the records' own, which start at 0.
    EXPECT_EQ(s["walletStart"], 5);
    EXPECT_EQ(s["walletEnd"], 37);
}
