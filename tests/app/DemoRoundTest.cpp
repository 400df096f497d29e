// The demo round a run with no display plays: a picture of the round for whoever started the
// program, and nothing left in their own data folder or wallet.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <string>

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
    const std::string cmd = "cd '" + dir.path().string() +
                            "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                            "-u MAZERACE_DATA_DIR HOME='" +
                            home.string() + "' XDG_DATA_HOME='" + home.string() + "' TMPDIR='" +
                            scratch.string() + "' '" + MAZERACE_BINARY + "' >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    const platform::Pixels picture =
        platform::Pixels::LoadPng((dir.path() / "last-round.png").string());
    EXPECT_EQ(picture.width(), 540);
    EXPECT_EQ(picture.height(), 960);
    EXPECT_FALSE(fs::exists(home / "mazerace" / "PlayerData.aaa"));
    // The demo's own folder went with the run.
    EXPECT_TRUE(fs::is_empty(scratch));
}
