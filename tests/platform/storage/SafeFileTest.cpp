// Whole-file writes that survive failures, bounded reads, and files set aside.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>

#include "FailingCalls.h"
#include "platform/Log.h"
#include "platform/storage/SafeFile.h"
#include "profile/ProfileFixture.h"

using platform::FileSystemCalls;
using platform::LogCapture;
using platform::LogLevel;
using platform::SafeFile;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

class SafeFileTest : public ::testing::Test {
protected:
    ~SafeFileTest() override { SafeFile::ResetSystemCalls(); }
    TempDir dir;
    std::filesystem::path file = dir.path() / "save.bin";
};

const std::vector<uint8_t> kOld = {1, 2, 3, 4};
const std::vector<uint8_t> kNew(100, 7);

}  // namespace

TEST_F(SafeFileTest, ReplacesTheFileWholeAndLeavesNoTemporary) {
    WriteBytes(file, kOld);
    // Writes that take a few bytes at a time still deliver everything.
    SafeFile::SetSystemCalls(
        {.write = [](int fd, const void* d, size_t n) { return ::write(fd, d, n < 3 ? n : 3); }});
    ASSERT_TRUE(SafeFile::WriteAtomically(file, kNew));
    EXPECT_EQ(ReadBytes(file), kNew);
    EXPECT_FALSE(std::filesystem::exists(SafeFile::TemporaryPath(file)));
}

TEST_F(SafeFileTest, AFailedWriteKeepsThePreviousFile) {
    struct Case {
        const char* name;
        FileSystemCalls calls;
    };
    int written = 0;
    const Case cases[] = {
        {"disk full at once", {.write = [](int, const void*, size_t) -> ssize_t {
             errno = ENOSPC;
             return -1;
         }}},
        {"disk full half way", {.write = [&written](int fd, const void* d, size_t n) -> ssize_t {
             if (written > 0) {
                 errno = ENOSPC;
                 return -1;
             }
             written = 1;
             return ::write(fd, d, n / 2);
         }}},
        {"no progress", {.write = [](int, const void*, size_t) -> ssize_t { return 0; }}},
        {"flush fails", testing_support::FlushFails()},
        {"rename fails", testing_support::RenameFails()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        written = 0;
        WriteBytes(file, kOld);
        SafeFile::SetSystemCalls(c.calls);
        LogCapture log;
        EXPECT_FALSE(SafeFile::WriteAtomically(file, kNew));
        SafeFile::ResetSystemCalls();
        EXPECT_EQ(ReadBytes(file), kOld);
        EXPECT_FALSE(std::filesystem::exists(SafeFile::TemporaryPath(file)));
        EXPECT_EQ(log.Count(LogLevel::Error, "keeps its previous content"), 1);
    }
}

TEST_F(SafeFileTest, AFolderThatIsAFileFailsCleanly) {
    WriteBytes(dir.path() / "plain", kOld);
    LogCapture log;
    EXPECT_FALSE(SafeFile::WriteAtomically(dir.path() / "plain" / "save.bin", kNew));
    EXPECT_EQ(log.Count(LogLevel::Error, "could not save"), 1);
}

TEST_F(SafeFileTest, ReadsAreBoundedAndExplainFailures) {
    WriteBytes(file, kNew);
    std::string why;
    EXPECT_EQ(SafeFile::Read(file, 100, &why), kNew);
    EXPECT_FALSE(SafeFile::Read(file, 99, &why));
    EXPECT_NE(why.find("larger than"), std::string::npos) << why;
    EXPECT_FALSE(SafeFile::Read(dir.path() / "missing", 100, &why));
    EXPECT_FALSE(SafeFile::Read(dir.path(), 100, &why));
    EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
}

TEST_F(SafeFileTest, SetAsideNeverReplacesAnEarlierOne) {
    std::vector<std::filesystem::path> aside;
    for (uint8_t round = 0; round < 3; ++round) {
        WriteBytes(file, {round});
        auto moved = SafeFile::SetAside(file);
        ASSERT_TRUE(moved);
        EXPECT_EQ(moved->parent_path(), dir.path());
        EXPECT_NE(moved->filename().string().find("save.bin.unreadable-"), std::string::npos);
        aside.push_back(*moved);
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    for (uint8_t round = 0; round < 3; ++round)
        EXPECT_EQ(ReadBytes(aside[round]), std::vector<uint8_t>{round});
}
