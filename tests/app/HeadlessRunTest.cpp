// The real program over a data folder: it starts on the main menu and saves as a phone quits.
#include <gtest/gtest.h>

#include <string>

#include "app/ProgramRun.h"
#include "profile/ProfileFixture.h"

using namespace testing_support;

namespace {

int RunGame(const TempDir& dir, const std::filesystem::path& dataDir, int frames) {
    return RunProgram("--headless --frames " + std::to_string(frames) + " --data-dir " +
                          ShellWord(dataDir.string()),
                      dir.path())
        .code;
}

}  // namespace

TEST(HeadlessRun, CreatesTheSaveAndKeepsItAcrossRuns) {
    TempDir dir;
    const auto data = dir.path() / "nested" / "data";
    ASSERT_EQ(RunGame(dir, data, 3), 0);
    EXPECT_EQ(ReadSave(data), Profile(0, 0, {true, false, false, false}));

    WriteBytes(data / "PlayerData.aaa",
               game::EncodePlayerData(Profile(44, 3, {true, false, false, true})));
    ASSERT_EQ(RunGame(dir, data, 3), 0);
    EXPECT_EQ(ReadSave(data), Profile(44, 3, {true, false, false, true}));
    EXPECT_TRUE(AsideFiles(data).empty());
}
