// The demo round a run with no display plays: a picture of the round for whoever started the
// program, and nothing left in their own data folder or wallet.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/ProgramRun.h"
#include "platform/render/Pixels.h"
#include "profile/ProfileFixture.h"

using namespace testing_support;
namespace fs = std::filesystem;

TEST(DemoRound, DrawsTheRoundAndLeavesThePlayersSaveAlone) {
    TempDir dir;
    const fs::path home = dir.path() / "home", scratch = dir.path() / "tmp";
    fs::create_directories(home);
    fs::create_directories(scratch);
    // The player's folder as the program finds it with no --data-dir: under XDG_DATA_HOME.
    const ProgramRun run = RunProgram("", dir.path(),
                                      "-u MAZERACE_DATA_DIR HOME=" + ShellWord(home.string()) +
                                          " XDG_DATA_HOME=" + ShellWord(home.string()) +
                                          " TMPDIR=" + ShellWord(scratch.string()));
    ASSERT_EQ(run.code, 0) << run.err;
    const platform::Pixels picture =
        platform::Pixels::LoadPng((dir.path() / "last-round.png").string());
    EXPECT_EQ(picture.width(), 540);
    EXPECT_EQ(picture.height(), 960);
    EXPECT_FALSE(fs::exists(home / "mazerace" / "PlayerData.aaa"));
    // The demo's own folder went with the run.
    EXPECT_TRUE(fs::is_empty(scratch));
}
