#pragma once
// What `--simulate` keeps of one round, the checks the economy must pass on it, and the lines
// it prints. One record per round: the round's own process fills it in, the simulation
// numbers the rounds, chains their wallets and sums them up.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

struct RoundRecord {
    int round = 0;
    uint64_t seed = 0;
    int difficulty = 0;
    int character = 0;
    bool escaped = false;
    std::optional<std::string> deathCause;  ///< "trap" or "zone" when the round ended in death
    int coins = 0;                          ///< the round's money as paid (or not) at its end
    int maxHealth = 0;                      ///< the played character's, the escape bonus
    int64_t walletBefore = 0;
    int64_t walletAfter = 0;
    int coinsPlaced = 0;
    int coinsByPlayer = 0;
    int coinsByBots = 0;
    bool reviveOffered = false;
    int revives = 0;
    int botsEscaped = 0;
    int botsDied = 0;
    double gameSeconds = 0;  ///< from the game scene's load to the round's end
    int frames = 0;          ///< frames run in the game scene
    double msMean = 0, msP99 = 0, msMax = 0;
    int64_t savedWallet = -1;  ///< the save file's wallet when the run ended; -1 unread
    std::string error;         ///< why the round did not run to its end; empty when it did
};

using Json = nlohmann::ordered_json;

/// The record as the simulation prints it (one JSON object a line).
Json ToJson(const RoundRecord& r);
/// Reads what ToJson wrote; false for anything else.
bool FromJson(const Json& j, RoundRecord& r);

/// What the round broke of the economy's rules, each a short sentence; none when it holds:
/// a death pays nothing, an escape pays exactly coins + MaxHealth, the coins paid are the
/// player's pick-ups, one revive at most, and the save file holds the wallet.
std::vector<std::string> EconomyProblems(const RoundRecord& r);

/// Rounds played one after the other carry the wallet: each starts with what the last one
/// ended with. Sets every round's walletBefore/After from `start` and the rounds' own gains
/// (walletAfter - walletBefore as each round played it) and returns the final wallet.
int64_t ChainWallets(std::vector<RoundRecord>& rounds, int64_t start);

/// The readable line of one round.
std::string RoundLine(const RoundRecord& r);

/// Win rates (overall, per difficulty, per character), mean coins, the wallet from start to
/// end, and how many rounds failed.
Json Summary(const std::vector<RoundRecord>& rounds, int64_t walletStart, int64_t walletEnd);
/// The summary as readable lines.
std::string SummaryText(const Json& summary);

}  // namespace app
