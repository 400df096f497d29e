// The save file on disk: created when missing, never half written, never lost when unreadable.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "profile/ProfileFixture.h"

using namespace platform;
using namespace testing_support;
using game::Data;
using game::PlayerData;
using game::SaveSystem;

namespace {

/// A profile component that has not set itself up: an object switched off before it is added.
Data& LooseProfile(PlayerData values) {
    // The tests hand this component to SaveSystem in two roles: as the values to write, and as the
    // fallback when a load finds no usable file. The scene owns it, so the reference is good only
    // while the engine lives.
    SceneObject& o = SceneObject::Create("Loose");
    o.SetActive(false);
    Data& d = o.AddComponent<Data>();
    d.Money = values.Money;
    d.Character = values.Character;
    d.UnlockedCharacters = values.UnlockedCharacters;
    return d;
}

// The fallback differs from the good saves used below, so a load that wrongly fell back to it
// can't pass for a successful one.
const PlayerData kDefault = Profile(0, 0, {true, false, false, false});

}  // namespace

TEST_F(ProfileTest, SaveSystem_SavePathIsInTheDataFolder) {
    EXPECT_EQ(SaveSystem::SavePath(), dir.path() / "PlayerData.aaa");
}

TEST_F(ProfileTest, SaveSystem_LoadPlayerCreatesAMissingFileFromTheProfile) {
    // Three flags go in and three must come back, from the call as well as from the file: the list
    // is not padded on the way.
    Data& d = LooseProfile(Profile(8, 2, {true, true, true}));
    EXPECT_FALSE(SaveSystem::SaveFileExists());
    EXPECT_EQ(SaveSystem::LoadPlayer(d), Profile(8, 2, {true, true, true}));
    EXPECT_EQ(ReadSave(dir.path()), Profile(8, 2, {true, true, true}));
}

TEST_F(ProfileTest, SaveSystem_ReadsTheWorkedExampleAndLeavesItAlone) {
    WriteBytes(SaveFile(), ExampleSave());
    EXPECT_EQ(SaveSystem::LoadPlayer(LooseProfile(kDefault)),
              Profile(25, 1, {true, true, false, false}));
    // Loading a good file must not rewrite it, so the bytes are compared and not just the decoded
    // values.
    EXPECT_EQ(ReadBytes(SaveFile()), ExampleSave());
}

TEST_F(ProfileTest, SaveSystem_UnreadableFilesAreKeptAside) {
    std::vector<uint8_t> otherRoot = ExampleSave();
    otherRoot[1] = 3;  // the header names the flag array as the root
    // One byte over the limit, the smallest size that has to be refused.
    std::vector<uint8_t> tooBig(SaveSystem::kMaxFileBytes + 1, 0);
    const std::vector<uint8_t> cases[] = {
        {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'},
        otherRoot,
        tooBig,
        {},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.size());
        // A folder for each case keeps the count of set-aside files at one; in a shared folder the
        // earlier cases would add theirs.
        TempDir local;
        ScopedDataFolder folder(local.path());
        WriteBytes(local.path() / "PlayerData.aaa", bad);
        LogCapture log;
        // The load reports failure even though it has just put a default save in place, so the
        // caller can tell damage from a normal load.
        EXPECT_FALSE(SaveSystem::LoadPlayer(LooseProfile(kDefault)));
        auto aside = AsideFiles(local.path());
        ASSERT_EQ(aside.size(), 1u);
        // The player's file is kept byte for byte, the empty one included.
        EXPECT_EQ(ReadBytes(aside[0]), bad);
        EXPECT_EQ(ReadSave(local.path()), kDefault)
            << "the default profile is written in its place";
        EXPECT_EQ(log.Count(LogLevel::Warn, "cannot be read"), 1);
    }
}

// A plain TEST, because each cut needs an engine and a folder of its own. The cuts run from 0
// bytes to one short of the full length; the whole file is left out since it would load.
TEST(SaveSystem, EveryTruncationLoadsTheDefaultProfile) {
    const std::vector<uint8_t> full = ExampleSave();
    for (size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE("cut at byte " + std::to_string(n));
        TempDir dir;
        ScopedDataFolder folder(dir.path());
        const std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        WriteBytes(dir.path() / "PlayerData.aaa", cut);

        // Declared after the folder objects, so it is destroyed before them and the data folder
        // still exists while the engine shuts down.
        Engine engine;
        int firstStarts = 0;
        SceneObject& profile =
            BuildProfileScene(4, ProfileObject(kDefault, 0, [&](Data& d) {
                                  // The listener is attached while the profile object is being put
                                  // together. Added after BuildProfileScene returned, it could
                                  // miss an event raised during the load and the count of 0 would
                                  // prove nothing.
                                  d.OnFirstAppEnter.AddListener([&] { ++firstStarts; });
                              }));
        Data& data = *profile.GetComponent<Data>();
        EXPECT_EQ(PlayerData(data), kDefault);
        EXPECT_EQ(firstStarts, 0) << "a damaged file is not a first start";
        // One child means the default character was built once, damage or not.
        EXPECT_EQ(profile.children().size(), 1u);
        auto aside = AsideFiles(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), cut);
        EXPECT_EQ(ReadSave(dir.path()), kDefault);
    }
}

TEST_F(ProfileTest, SaveSystem_AFailedSaveKeepsTheLastGoodOne) {
    ASSERT_TRUE(SaveSystem::SavePlayer(LooseProfile(Profile(70, 1, {true, true}))));
    // Each write fails as on a full disk, so the new save never gets its bytes and the 70 coins
    // saved before must stay.
    SafeFile::SetSystemCalls({.write = [](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    }});
    LogCapture log;
    EXPECT_FALSE(SaveSystem::SavePlayer(LooseProfile(Profile(0, 0, {}))));
    // The real calls come back before the load, which may need to write a file itself.
    SafeFile::ResetSystemCalls();
    EXPECT_EQ(log.Count(LogLevel::Error, "could not save"), 1);
    EXPECT_EQ(SaveSystem::LoadPlayer(LooseProfile(kDefault)), Profile(70, 1, {true, true}));
    // A failed write is no sign of a damaged file, so nothing may be set aside.
    EXPECT_TRUE(AsideFiles(dir.path()).empty());
}

// A forked child stops halfway through its save and is killed there, which gives a real torn
// write. The pipe tells the parent when the child has reached that point, so the kill does not
// depend on timing.
TEST_F(ProfileTest, SaveSystem_AProcessKilledMidSaveKeepsTheLastGoodOne) {
    const PlayerData good = Profile(90, 2, {true, false, true, false});
    ASSERT_TRUE(SaveSystem::SavePlayer(LooseProfile(good)));
    const auto goodBytes = ReadBytes(SaveFile());
    // Created before the fork so that both processes have it: the child fails to save it, and the
    // parent saves it at the end.
    Data& next = LooseProfile(Profile(1, 3, {true, true, true, true}));

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Write half the new save, tell the parent, and wait to be killed.
        SafeFile::SetSystemCalls({.write = [&](int fd, const void* d, size_t n) -> ssize_t {
            ssize_t half = ::write(fd, d, n / 2);
            char c = 'x';
            // The byte goes out after the half write has returned, so the parent can't kill the
            // child too early. _exit leaves without running the parent's test cleanup a second
            // time.
            if (::write(ready[1], &c, 1) != 1) _exit(2);
            for (;;) pause();
            return half;
        }});
        SaveSystem::SavePlayer(next);
        _exit(1);  // not reached unless the hook was bypassed
    }
    // With the parent's write end closed, a child that dies early makes the read return 0. Left
    // open, it would block the read forever.
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1) << "the child never reached the middle of its save";
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    // Waiting for the child ensures it is gone before its files are examined. The signal check
    // rules out an exit through one of the _exit calls.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    const auto tmp = SafeFile::TemporaryPath(SaveFile());
    ASSERT_TRUE(std::filesystem::exists(tmp)) << "the save was cut in the middle";
    // The leftover is shorter than a complete encoding of the same profile, which shows that the
    // kill came mid-write.
    EXPECT_LT(std::filesystem::file_size(tmp), game::EncodePlayerData(PlayerData(next)).size());
    // The new bytes went to the temporary file, so the save itself is unchanged and the load below
    // ignores the leftover.
    EXPECT_EQ(ReadBytes(SaveFile()), goodBytes);
    EXPECT_EQ(SaveSystem::LoadPlayer(LooseProfile(kDefault)), good);

    // The next save goes through over the leftover.
    ASSERT_TRUE(SaveSystem::SavePlayer(next));
    EXPECT_EQ(ReadSave(dir.path()), PlayerData(next));
    EXPECT_FALSE(std::filesystem::exists(tmp));
}

// Another writer of the format may keep the flags in the general array record: such a save is
// the player's progress, not a damaged file.
TEST_F(ProfileTest, SaveSystem_FlagsInTheGeneralArrayRecordRoundTrip) {
    Bytes save;
    save.Hex("00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00");
    save.Hex("0C 02 00 00 00").ShortString("Assembly-CSharp");
    save.Hex("05 01 00 00 00").ShortString("PlayerData").Hex("03 00 00 00");
    save.ShortString("Money").ShortString("Character").ShortString("UnlockedCharacters");
    save.Hex("00 00 07 0F 0F 01 02 00 00 00");
    save.Hex("2A 00 00 00 02 00 00 00 09 03 00 00 00");
    // BinaryArray 3: single, rank 1, length 5, of the primitive Boolean.
    save.Hex("07 03 00 00 00 00 01 00 00 00 05 00 00 00 00 01 01 00 01 00 01 0B");
    WriteBytes(SaveFile(), save);

    SceneObject& profile = BuildProfileScene();
    Data& data = *profile.GetComponent<Data>();
    // Five flags, one more than the default profile has: the extra one must survive both the load
    // and the save.
    const PlayerData expected = Profile(42, 2, {true, false, true, false, true});
    EXPECT_EQ(PlayerData(data), expected);
    EXPECT_EQ(profile.GetComponent<game::MoneyManager>()->Money(), 42u);
    EXPECT_TRUE(AsideFiles(dir.path()).empty());

    // Quitting writes the profile again. The values are compared and not the bytes, so the new
    // file is free to use another array record.
    engine.ApplicationQuit();
    EXPECT_EQ(ReadSave(dir.path()), expected);
}
