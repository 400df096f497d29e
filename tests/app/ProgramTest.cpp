// The real program run as a player or a tool would: screenshots, window sizes, bad arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/ProgramRun.h"
#include "platform/render/Pixels.h"
#include "profile/ProfileFixture.h"

namespace {

namespace fs = std::filesystem;

// Each test starts the built program through a shell in a temporary folder of its own, then judges
// it from outside by exit status, stderr text and the files left behind. The exit codes split
// three ways: 0 for a run that did its work, 1 for a run that failed at it, and 2 for arguments
// refused at the start.
class ProgramTest : public ::testing::Test {
protected:
    testing_support::ProgramRun Program(const std::string& args) {
        return testing_support::RunProgram(args, temp.path());
    }
    // Declared before shot, whose initialiser calls temp.path(); members are built in declaration
    // order, so swapping the two would read a folder that does not exist yet.
    testing_support::TempDir temp;
    const fs::path shot = temp.path() / "shot.png";
};

}  // namespace

TEST_F(ProgramTest, Program_HeadlessScreenshotOfTheShowcaseIsAFullPicture) {
    auto r = Program("--headless --showcase --frames 5 --screenshot " + shot.string());
    ASSERT_EQ(r.code, 0) << r.err;
    platform::Pixels px = platform::Pixels::LoadPng(shot.string());
    // No --window is passed here, so 540 by 960 is the size the program picks by itself.
    ASSERT_EQ(px.width(), 540);
    ASSERT_EQ(px.height(), 960);
    std::set<uint32_t> colours;
    // A step of 7 samples 78 columns by 138 rows, 10764 pixels, which is plenty to find more than
    // 50 colours without visiting the whole picture.
    for (int y = 0; y < px.height(); y += 7)
        for (int x = 0; x < px.width(); x += 7) {
            auto p = px.at(x, y);
            // The three channels are packed into one integer so that the set compares whole
            // colours; alpha is left out.
            colours.insert(p.r << 16 | p.g << 8 | p.b);
        }
    EXPECT_GT(colours.size(), 50u);  // sprites, lights and text, not one flat colour
}

TEST_F(ProgramTest, Program_WindowSizeSetsThePictureSize) {
    auto r = Program("--headless --window 300x400 --frames 1 --screenshot " + shot.string());
    ASSERT_EQ(r.code, 0) << r.err;
    platform::Pixels px = platform::Pixels::LoadPng(shot.string());
    EXPECT_EQ(px.width(), 300);
    EXPECT_EQ(px.height(), 400);
}

TEST_F(ProgramTest, Program_WithoutADisplaySaysSoAndRunsHeadless) {
    // --headless is left out on purpose. RunProgram removes DISPLAY, WAYLAND_DISPLAY and
    // SDL_VIDEODRIVER from the environment, so the program has to notice the lack of a display
    // itself, say so on stderr and still finish with 0.
    auto r = Program("--frames 2 --screenshot " + shot.string());
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(shot));
}

TEST_F(ProgramTest, Program_BadArgumentsExitWithCodeTwoAndOneLine) {
    for (const char* args : {"--window 10x10", "--window big", "--frames -3", "--no-such-flag"}) {
        auto r = Program(args);
        EXPECT_EQ(r.code, 2) << args;
        // Counting newlines holds the program to a single message, so a usage text printed after
        // the error would fail here.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
    }
}

TEST_F(ProgramTest, Program_UnwritableScreenshotFails) {
    // The argument itself is well formed and the trouble shows only when the picture is written,
    // hence 1 and not 2.
    auto r = Program("--headless --frames 1 --screenshot /no/such/folder/shot.png");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("screenshot"), std::string::npos) << r.err;
}

TEST_F(ProgramTest, Program_CommandLineCasesExitCodesAndMessages) {
    // Bad values are refused before anything runs, in a few words; a run that could not do
    // what it was asked for exits 1.
    const fs::path file = temp.path() / "file";
    // A plain file serves two rows: given as the data folder itself, and as the parent of one that
    // would have to be created.
    std::ofstream(file) << "not a folder";
    const fs::path fresh = temp.path() / "fresh" / "data";
    // The args go through the shell as they stand, so '' reaches the program as an empty argument
    // rather than vanishing. The seeds sit on either side of the 64-bit limit:
    // 18446744073709551615 is 2^64 - 1 and is accepted, one more is refused.
    struct Case {
        std::string args;
        int code;
        std::string message;  // part of the one line on stderr; empty: nothing to match
    } cases[] = {
        {"--headless --frames 0 --seed 18446744073709551615", 0, ""},
        {"--headless --frames 0 --data-dir " + fresh.string(), 0, ""},
        {"--seed 18446744073709551616", 2, "--seed: '18446744073709551616' is not a whole number"},
        {"--seed -1", 2, "--seed: '-1' is not a whole number"},
        {"--frames -3", 2, "--frames: '-3' is not a whole number of 0 or more"},
        {"--frames 2.5", 2, "'2.5' is not a whole number of 0 or more"},
        {"--character -1", 2, "--character: '-1' is not a whole number"},
        {"--difficulty 31", 2, "--difficulty"},
        {"--window ''", 2, "--window: must not be empty"},
        {"--screenshot ''", 2, "--screenshot: must not be empty"},
        {"--dump-maze ''", 2, "--dump-maze: must not be empty"},
        {"--data-dir ''", 2, "--data-dir: must not be empty"},
        {"--data-dir " + file.string(), 2, "is not a folder"},
        {"--data-dir " + file.string() + "/data", 2, "cannot be created"},
        {"--data-dir /proc", 2, "cannot be written"},
        {"--headless --frames 1 --screenshot /dev/full", 1, "screenshot failed: /dev/full"},
        {"--no-such-flag", 2, "--no-such-flag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        auto r = Program(c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        // Searching for an empty message finds it at position 0, so rows without a message pass
        // whatever stderr holds.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Only failing rows are held to one line; a successful run may print more or nothing.
        if (c.code != 0) {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
    EXPECT_TRUE(fs::is_directory(fresh));  // made at start, as the save will need it
}
