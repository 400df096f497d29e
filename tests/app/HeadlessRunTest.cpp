// The real program over a data folder: it starts on the main menu and saves as a phone quits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "profile/ProfileFixture.h"

using namespace testing_support;

namespace {

int RunGame(const std::filesystem::path& dataDir, int frames) {
    std::string cmd = std::string("'") + MAZERACE_BINARY + "' --headless --frames " +
                      std::to_string(frames) + " --data-dir '" + dataDir.string() + "' 2>/dev/null";
    return std::system(cmd.c_str());
}

}  // namespace

TEST(HeadlessRun, CreatesTheSaveAndKeepsItAcrossRuns) {
    TempDir dir;
    const auto data = dir.path() / "nested" / "data";
    ASSERT_EQ(RunGame(data, 3), 0);
    EXPECT_EQ(ReadSave(data), Profile(0, 0, {true, false, false, false}));

    WriteBytes(data / "PlayerData.aaa",
               game::EncodePlayerData(Profile(44, 3, {true, false, false, true})));
    ASSERT_EQ(RunGame(data, 3), 0);
    EXPECT_EQ(ReadSave(data), Profile(44, 3, {true, false, false, true}));
    EXPECT_TRUE(AsideFiles(data).empty());
}
