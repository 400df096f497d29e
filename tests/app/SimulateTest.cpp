// `--simulate` against the real program: rounds that play the same whatever the job split,
// any one replayed alone from its seed, and the wallet carried from round to round into the
// save file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ProgramRun.h"
#include "app/RoundRecord.h"
#include "app/Simulate.h"
#include "profile/PlayerData.h"
#include "profile/ProfileFixture.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

struct Simulation {
    int code = -1;
    std::vector<nlohmann::json> rounds;
    nlohmann::json summary;
};

Simulation Simulate(const std::string& args) {
    const TempDir here;
    const ProgramRun program = RunProgram("--headless --simulate --json " + args, here.path());
    Simulation run;
    run.code = program.code;
    for (nlohmann::json& line : ParseJsonLines(program.out)) {
        if (line.value("summary", false))
            run.summary = std::move(line);
        else
            run.rounds.push_back(std::move(line));
    }
    return run;
}

/// What a round played, without what depends on the machine or on the rounds before it.
nlohmann::json Played(nlohmann::json round) {
    for (const char* key : {"round", "msPerFrame", "walletBefore", "walletAfter"}) round.erase(key);
    return round;
}

uint32_t SavedWallet(const TempDir& dir) {
    std::ifstream in(dir.path() / "PlayerData.aaa", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto profile = game::DecodePlayerData(bytes);
    EXPECT_TRUE(profile.has_value());
    return profile ? profile->Money : 0;
}

void ExpectChained(const Simulation& run, int64_t start) {
    ASSERT_FALSE(run.rounds.empty());
    int64_t wallet = start;
    for (const auto& r : run.rounds) {
        EXPECT_EQ(r["walletBefore"].get<int64_t>(), wallet) << r.dump();
        wallet = r["walletAfter"].get<int64_t>();
    }
    EXPECT_EQ(run.summary["walletStart"].get<int64_t>(), start);
    EXPECT_EQ(run.summary["walletEnd"].get<int64_t>(), wallet);
}

}  // namespace

TEST(Simulate, PlaysTheSameRoundsWhateverTheJobSplitAndReplaysOneFromItsSeed) {
    TempDir one, many;
    const std::string rounds = " --rounds 4 --seed 11 --difficulty 0";
    const Simulation serial =
        Simulate("--jobs 1 --data-dir '" + one.path().string() + "'" + rounds);
    const Simulation parallel =
        Simulate("--jobs 4 --data-dir '" + many.path().string() + "'" + rounds);
    ASSERT_EQ(serial.code, 0);
    ASSERT_EQ(parallel.code, 0);
    ASSERT_EQ(serial.rounds.size(), 4u);
    ASSERT_EQ(parallel.rounds.size(), 4u);
    for (size_t i = 0; i < serial.rounds.size(); ++i) {
        EXPECT_EQ(serial.rounds[i]["round"], i);
        EXPECT_EQ(serial.rounds[i]["seed"], 11 + i);
        EXPECT_EQ(Played(serial.rounds[i]), Played(parallel.rounds[i]));
    }
    EXPECT_EQ(serial.summary["walletEnd"], parallel.summary["walletEnd"]);

    const Simulation alone = Simulate("--rounds 1 --seed 13 --difficulty 0");
    ASSERT_EQ(alone.code, 0);
    ASSERT_EQ(alone.rounds.size(), 1u);
    EXPECT_EQ(Played(alone.rounds[0]), Played(serial.rounds[2]));
}

TEST(Simulate, CarriesTheWalletFromRoundToRoundIntoTheSaveFile) {
    TempDir dir;
    const std::string args = "--data-dir '" + dir.path().string() + "' --difficulty 0 --jobs 3";
    // Seeds in which the autopilot escapes at least once, so that the wallet moves.
    const Simulation first = Simulate(args + " --rounds 3 --seed 1");
    ASSERT_EQ(first.code, 0);
    ExpectChained(first, 0);
    ASSERT_GT(first.summary["walletEnd"].get<int64_t>(), 0) << "no round escaped";
    EXPECT_EQ(SavedWallet(dir), first.summary["walletEnd"].get<int64_t>());
    // The next run starts from the saved wallet.
    const Simulation second = Simulate(args + " --rounds 2 --seed 4");
    ASSERT_EQ(second.code, 0);
    ExpectChained(second, first.summary["walletEnd"].get<int64_t>());
    EXPECT_EQ(SavedWallet(dir), second.summary["walletEnd"].get<int64_t>());
}

// What the simulation says when a round's program goes wrong, played by stand-ins for the
// round's program: each failure is named with its round and seed, the run exits 1, and the
// round's folder is kept to look at.
TEST(Simulate, ReportsACrashAHangAndABrokenRoundWithItsSeed) {
    app::RoundRecord overpaid;
    overpaid.escaped = true;
    overpaid.coins = overpaid.coinsByPlayer = 4;
    overpaid.maxHealth = 30;
    overpaid.walletAfter = 10;
    app::Json record = app::ToJson(overpaid);
    record["savedWallet"] = 10;  // the round's program adds what its save file holds
    const struct {
        const char* name;
        std::string body;  // the stand-in's shell script, after the line that finds its record
        std::string said;
    } cases[] = {
        {"crash", "echo 'the frame went wrong' >&2\nkill -SEGV $$\n",
         "failed: crash: Segmentation fault (the frame went wrong)"},
        {"hang", "exec sleep 30\n",
         "failed: hang: the round's program ran over 300 ms of real time and was stopped"},
        {"no record", "echo 'no level' >&2\nexit 3\n",
         "failed: the round wrote no record (exit code 3: no level)"},
        {"broken economy", "cat > \"$record\" <<'END'\n" + record.dump() + "\nEND\n",
         "failed: economy: an escape with 4 coins and MaxHealth 30 paid 10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path program = dir.path() / "round.sh";
        std::ofstream(program) << "#!/bin/sh\n"
                                  "while [ $# -gt 0 ]; do\n"
                                  "  [ \"$1\" = --round-record ] && record=$2\n"
                                  "  shift\n"
                                  "done\n"
                               << c.body;
        fs::permissions(program, fs::perms::owner_all);
        app::SimulateOptions options;
        options.seed = 7;
        options.dataDir = (dir.path() / "data").string();
        fs::create_directories(options.dataDir);
        options.roundProgram = program.string();
        options.realTimeLimit = std::chrono::milliseconds(300);
        options.json = true;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = app::RunSimulation(options);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 1);
        EXPECT_NE(err.find("round 0 (seed 7) " + c.said), std::string::npos) << err;
        EXPECT_NE(err.find("replay it with --rounds 1 --seed 7"), std::string::npos) << err;
        const auto lines = ParseJsonLines(out);
        ASSERT_EQ(lines.size(), 2u) << out;
        EXPECT_NE(lines[0].value("error", "").find(c.said.substr(8)), std::string::npos) << out;
        EXPECT_EQ(lines[1]["summary"], true);
        // The round's folder stays, with its log, for whoever looks into it.
        const size_t kept = err.find("are kept in ");
        ASSERT_NE(kept, std::string::npos) << err;
        const fs::path folder = err.substr(kept + 12, err.find('\n', kept) - kept - 12);
        EXPECT_TRUE(fs::exists(folder / "stderr.txt")) << folder;
        fs::remove_all(folder.parent_path());
    }
}
