/*
 * Turns round records into JSON and text, checks their money and sums them up. ToJson and FromJson
 * carry a record through JSON, EconomyProblems tests one record by itself, and ChainWallets then
 * rewrites the wallets of a whole series. Summary reduces the records to one JSON object, and
 * SummaryText prints from that object and not from the records. A non-empty error marks a failed
 * round, which is counted but kept out of the win rates and the coin mean.
 */
#include "app/RoundRecord.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace app {
namespace {

// Milliseconds to the microsecond: finer digits are noise and make the lines hard to read.
double Ms(double v) {
    // For example 16.66666 becomes 16667 after scaling and rounding, then 16.667.
    return std::round(v * 1000.0) / 1000.0;
}

// A share to three decimals: 2 of 3 gives 0.667. The 1000.0 makes the division floating point, and
// a whole of 0 gives 0.0 in place of a division by zero.
double Rate(int part, int whole) {
    return whole > 0 ? std::round(1000.0 * part / whole) / 1000.0 : 0.0;
}

}  // namespace

// Not a full copy of the record: times are rounded, revives shrinks to a yes or no, and
// savedWallet is left out. A caller that needs the last two adds them to the result under the keys
// FromJson looks for.
Json ToJson(const RoundRecord& r) {
    Json j = Json::object();
    j["round"] = r.round;
    j["seed"] = r.seed;
    j["difficulty"] = r.difficulty;
    j["character"] = r.character;
    // A round that failed before its end also reads "Died" here, as escaped is still false; the
    // error key tells the two apart.
    j["outcome"] = r.escaped ? "Escaped" : "Died";
    j["deathCause"] = r.deathCause ? Json(*r.deathCause) : Json(nullptr);
    j["coins"] = r.coins;
    j["maxHealth"] = r.maxHealth;
    j["walletBefore"] = r.walletBefore;
    j["walletAfter"] = r.walletAfter;
    j["coinsPlaced"] = r.coinsPlaced;
    j["coinsTaken"] = {{"player", r.coinsByPlayer}, {"bots", r.coinsByBots}};
    j["reviveOffered"] = r.reviveOffered;
    j["reviveUsed"] = r.revives > 0;
    j["botsEscaped"] = r.botsEscaped;
    j["botsDied"] = r.botsDied;
    // Two decimals: 83.456 is written as 83.46.
    j["gameSeconds"] = std::round(r.gameSeconds * 100.0) / 100.0;
    j["frames"] = r.frames;
    j["msPerFrame"] = {{"mean", Ms(r.msMean)}, {"p99", Ms(r.msP99)}, {"max", Ms(r.msMax)}};
    if (!r.error.empty()) j["error"] = r.error;
    return j;
}

// at() throws on a missing key and get() on a wrong type, and both end in the catch. Fields are
// assigned one by one, so after false the record may be half overwritten and should be dropped.
bool FromJson(const Json& j, RoundRecord& r) {
    try {
        r.round = j.at("round").get<int>();
        r.seed = j.at("seed").get<uint64_t>();
        r.difficulty = j.at("difficulty").get<int>();
        r.character = j.at("character").get<int>();
        // Any string other than "Escaped" reads as a death.
        r.escaped = j.at("outcome").get<std::string>() == "Escaped";
        const auto& cause = j.at("deathCause");
        r.deathCause =
            cause.is_null() ? std::nullopt : std::optional<std::string>(cause.get<std::string>());
        r.coins = j.at("coins").get<int>();
        r.maxHealth = j.at("maxHealth").get<int>();
        r.walletBefore = j.at("walletBefore").get<int64_t>();
        r.walletAfter = j.at("walletAfter").get<int64_t>();
        r.coinsPlaced = j.at("coinsPlaced").get<int>();
        r.coinsByPlayer = j.at("coinsTaken").at("player").get<int>();
        r.coinsByBots = j.at("coinsTaken").at("bots").get<int>();
        r.reviveOffered = j.at("reviveOffered").get<bool>();
        // The line says whether a revive was used; the round's own file counts them.
        r.revives = j.contains("revives") ? j["revives"].get<int>()
                                          : (j.at("reviveUsed").get<bool>() ? 1 : 0);
        r.botsEscaped = j.at("botsEscaped").get<int>();
        r.botsDied = j.at("botsDied").get<int>();
        r.gameSeconds = j.at("gameSeconds").get<double>();
        r.frames = j.at("frames").get<int>();
        r.msMean = j.at("msPerFrame").at("mean").get<double>();
        r.msP99 = j.at("msPerFrame").at("p99").get<double>();
        r.msMax = j.at("msPerFrame").at("max").get<double>();
        // These two keys are optional: without them the record gets -1, meaning unread, and an
        // empty error, meaning the round ran to its end.
        r.savedWallet = j.value("savedWallet", int64_t{-1});
        r.error = j.value("error", std::string());
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}

// The checks are independent, so one round can return several sentences. Run this before
// ChainWallets: chaining moves walletAfter but not savedWallet, and the last check would then
// compare unrelated numbers.
std::vector<std::string> EconomyProblems(const RoundRecord& r) {
    std::vector<std::string> out;
    // Signed, so a wallet that shrank shows up as a negative gain. With 100 before, 12 coins and
    // MaxHealth 3, an escape has to end at 115.
    const int64_t gain = r.walletAfter - r.walletBefore;
    const auto say = [&out](const std::string& s) { out.push_back(s); };
    if (!r.escaped && gain != 0) say("a death paid " + std::to_string(gain) + " into the wallet");
    if (r.escaped && gain != r.coins + r.maxHealth)
        say("an escape with " + std::to_string(r.coins) + " coins and MaxHealth " +
            std::to_string(r.maxHealth) + " paid " + std::to_string(gain));
    if (r.coins != r.coinsByPlayer)
        say("the round's money is " + std::to_string(r.coins) + " but the player picked up " +
            std::to_string(r.coinsByPlayer) + " coins");
    if (r.revives > 1) say(std::to_string(r.revives) + " revives in one round");
    if (r.revives > 0 && !r.reviveOffered) say("a revive that was never offered");
    // A savedWallet still at -1 differs from any real balance, so an unread save file is reported
    // here too.
    if (r.savedWallet != r.walletAfter)
        say("the save file holds " + std::to_string(r.savedWallet) + ", the wallet " +
            std::to_string(r.walletAfter));
    return out;
}

int64_t ChainWallets(std::vector<RoundRecord>& rounds, int64_t start) {
    int64_t wallet = start;
    for (RoundRecord& r : rounds) {
        // Taken before either field is overwritten, since the gain exists only as their
        // difference. From a start of 100, rounds played as 50 to 65 and 50 to 50 become 100 to
        // 115 and 115 to 115, and 115 is returned. No rounds return the start unchanged.
        const int64_t gain = r.walletAfter - r.walletBefore;
        r.walletBefore = wallet;
        wallet += gain;
        r.walletAfter = wallet;
    }
    return wallet;
}

std::string RoundLine(const RoundRecord& r) {
    // snprintf cuts longer text to fit and still terminates it, so a very long error message loses
    // its tail but can't overrun the buffer.
    char text[512];
    // A failed round prints only what identifies it and the reason; its other figures may be
    // incomplete.
    if (!r.error.empty()) {
        std::snprintf(text, sizeof text, "round %d  seed %llu  difficulty %d  FAILED: %s", r.round,
                      static_cast<unsigned long long>(r.seed), r.difficulty, r.error.c_str());
        return text;
    }
    const std::string outcome =
        r.escaped ? std::string("Escaped") : "Died (" + r.deathCause.value_or("?") + ")";
    // The outcome is padded to 13 characters so that "Escaped" and "Died (trap)" leave the coins
    // in the same column. A used revive takes precedence over an offered one, and "-" means none
    // was offered.
    std::snprintf(text, sizeof text,
                  "round %d  seed %llu  difficulty %d  character %d  %-13s coins %d/%d  "
                  "wallet %lld -> %lld  revive %s  bots %d out %d dead  %.1f s  %d frames  "
                  "%.3f ms/frame (p99 %.3f, max %.3f)",
                  r.round, static_cast<unsigned long long>(r.seed), r.difficulty, r.character,
                  outcome.c_str(), r.coins, r.coinsPlaced, static_cast<long long>(r.walletBefore),
                  static_cast<long long>(r.walletAfter),
                  r.revives ? "used" : (r.reviveOffered ? "declined" : "-"), r.botsEscaped,
                  r.botsDied, r.gameSeconds, r.frames, r.msMean, r.msP99, r.msMax);
    return text;
}

Json Summary(const std::vector<RoundRecord>& rounds, int64_t walletStart, int64_t walletEnd) {
    struct Tally {
        int played = 0, escaped = 0;
    };
    Tally all;
    // Ordered by number, so difficulty 2 comes before 10 when the keys are later written as
    // strings.
    std::map<int, Tally> byDifficulty, byCharacter;
    int failed = 0;
    int64_t coins = 0;
    for (const RoundRecord& r : rounds) {
        if (!r.error.empty()) {
            ++failed;
            continue;
        }
        // Each played round counts in three tallies at once. The [] creates a missing tally at
        // zero, so a difficulty or character appears only if at least one round that didn't fail
        // used it.
        for (Tally* t : {&all, &byDifficulty[r.difficulty], &byCharacter[r.character]}) {
            ++t->played;
            t->escaped += r.escaped ? 1 : 0;
        }
        coins += r.coins;
    }
    const auto rates = [](const std::map<int, Tally>& tallies) {
        Json out = Json::object();
        for (const auto& [key, t] : tallies)
            out[std::to_string(key)] = {{"rounds", t.played},
                                        {"escaped", t.escaped},
                                        {"winRate", Rate(t.escaped, t.played)}};
        return out;
    };
    Json j = Json::object();
    j["summary"] = true;
    // Includes the failed rounds, unlike the rates below. With 10 rounds, 2 failed and 4 escaped,
    // died is 4 and winRate is 0.5.
    j["rounds"] = static_cast<int>(rounds.size());
    j["failed"] = failed;
    j["escaped"] = all.escaped;
    j["died"] = all.played - all.escaped;
    j["winRate"] = Rate(all.escaped, all.played);
    j["winRateByDifficulty"] = rates(byDifficulty);
    j["winRateByCharacter"] = rates(byCharacter);
    // Two decimals over the played rounds: 7 coins in 3 rounds give 2.33. With none played it is
    // 0.0.
    j["meanCoins"] =
        all.played > 0 ? std::round(100.0 * static_cast<double>(coins) / all.played) / 100.0 : 0.0;
    j["walletStart"] = walletStart;
    j["walletEnd"] = walletEnd;
    return j;
}

// Expects an object made by Summary: [] on a const Json doesn't check that the key exists.
std::string SummaryText(const Json& s) {
    std::string out;
    char line[256];
    // The rate holds three decimals, so one decimal of a percentage shows all of it: 0.667 prints
    // as 66.7%.
    std::snprintf(line, sizeof line, "%d rounds: %d escaped, %d died, %d failed; win rate %.1f%%\n",
                  s["rounds"].get<int>(), s["escaped"].get<int>(), s["died"].get<int>(),
                  s["failed"].get<int>(), 100.0 * s["winRate"].get<double>());
    out += line;
    for (const char* group : {"winRateByDifficulty", "winRateByCharacter"}) {
        const bool difficulty = std::string(group) == "winRateByDifficulty";
        // Iterates in the order Summary inserted the keys, as ordered_json keeps it.
        for (auto it = s[group].begin(); it != s[group].end(); ++it) {
            std::snprintf(line, sizeof line, "  %s %s: %d/%d escaped (%.1f%%)\n",
                          difficulty ? "difficulty" : "character", it.key().c_str(),
                          (*it)["escaped"].get<int>(), (*it)["rounds"].get<int>(),
                          100.0 * (*it)["winRate"].get<double>());
            out += line;
        }
    }
    std::snprintf(line, sizeof line, "mean coins %.2f; wallet %lld -> %lld\n",
                  s["meanCoins"].get<double>(),
                  static_cast<long long>(s["walletStart"].get<int64_t>()),
                  static_cast<long long>(s["walletEnd"].get<int64_t>()));
    out += line;
    return out;
}

}  // namespace app
