// Saves written off the frame: no frame waits for the disk, saves land in the order asked for,
// and what each came to is reported on the main thread.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "EngineFixture.h"
#include "FailingCalls.h"
#include "platform/Log.h"
#include "platform/storage/FileWriter.h"
#include "platform/storage/SafeFile.h"
#include "profile/ProfileFixture.h"

using platform::FileWriter;
using platform::LogLevel;
using platform::SafeFile;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

/// Holds every flush to the disk until opened. A flush waits at most a few seconds, so that a
/// writer that blocks its caller fails the test instead of hanging it.
class FlushGate {
public:
    ~FlushGate() { Open(); }
    platform::FileSystemCalls Calls() {
        return {.fsync = [this](int fd) {
            std::unique_lock<std::mutex> hold(lock_);
            ++reached_;
            changed_.notify_all();
            changed_.wait_for(hold, std::chrono::seconds(3), [this] { return open_; });
            return ::fsync(fd);
        }};
    }
    /// Whether a flush reached the gate within a few seconds.
    bool Reached() {
        std::unique_lock<std::mutex> hold(lock_);
        return changed_.wait_for(hold, std::chrono::seconds(3), [this] { return reached_ > 0; });
    }
    void Open() {
        std::lock_guard<std::mutex> hold(lock_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    int reached_ = 0;
    bool open_ = false;
};

class FileWriterTest : public testing_support::EngineTest {
protected:
    ~FileWriterTest() override {
        if (auto* writer = engine.GetSubsystem<FileWriter>()) writer->Finish();
        SafeFile::ResetSystemCalls();
    }
    TempDir dir;
    std::filesystem::path file = dir.path() / "save.bin";
    const std::thread::id mainThread = std::this_thread::get_id();
};

const std::vector<uint8_t> kOld = {1, 2, 3, 4};
const std::vector<uint8_t> kNew(100, 7);

}  // namespace

TEST_F(FileWriterTest, FramesRunWhileTheDiskFlushesAndTheOldFileStaysUntilTheNewIsWhole) {
    WriteBytes(file, kOld);
    FlushGate gate;
    SafeFile::SetSystemCalls(gate.Calls());
    std::vector<bool> outcomes;
    std::thread::id reportedOn;
    FileWriter::Get().Write(file, kNew, [&](bool written) {
        outcomes.push_back(written);
        reportedOn = std::this_thread::get_id();
    });
    ASSERT_TRUE(gate.Reached());
    const auto before = std::chrono::steady_clock::now();
    Step(3);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
    EXPECT_EQ(ReadBytes(file), kOld);
    EXPECT_TRUE(outcomes.empty()) << "reported before it was on the disk";
    EXPECT_EQ(FileWriter::Get().unreported(), 1u);

    gate.Open();
    FileWriter::Get().Finish();
    EXPECT_EQ(ReadBytes(file), kNew);
    EXPECT_FALSE(std::filesystem::exists(SafeFile::TemporaryPath(file)));
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(reportedOn, mainThread);
    EXPECT_EQ(FileWriter::Get().unreported(), 0u);
}

TEST_F(FileWriterTest, SavesLandInTheOrderAskedAndAreReportedAtAFramesEnd) {
    const std::filesystem::path other = dir.path() / "other.bin";
    std::vector<int> reported;
    bool inFrame = false;
    bool reportedOutsideAFrame = false;
    for (int i = 0; i < 20; ++i) {
        const std::filesystem::path& to = i % 3 == 0 ? other : file;
        FileWriter::Get().Write(to, std::vector<uint8_t>(10 + i, static_cast<uint8_t>(i)),
                                [&, i](bool written) {
                                    EXPECT_TRUE(written);
                                    EXPECT_EQ(std::this_thread::get_id(), mainThread);
                                    reportedOutsideAFrame |= !inFrame;
                                    reported.push_back(i);
                                });
    }
    EXPECT_TRUE(reported.empty());
    for (int frame = 0; frame < 2000 && FileWriter::Get().unreported() > 0; ++frame) {
        inFrame = true;
        Step();
        inFrame = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(reported.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(reported[i], i);
    EXPECT_FALSE(reportedOutsideAFrame);
    EXPECT_EQ(ReadBytes(file), std::vector<uint8_t>(29, 19));
    EXPECT_EQ(ReadBytes(other), std::vector<uint8_t>(28, 18));
}

TEST_F(FileWriterTest, AFailedSaveKeepsThePreviousFileAndIsLoggedWhenReported) {
    struct Case {
        const char* name;
        platform::FileSystemCalls calls;
    };
    const Case cases[] = {
        {"flush fails", testing_support::FlushFails()},
        {"rename fails", testing_support::RenameFails()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(file, kOld);
        SafeFile::SetSystemCalls(c.calls);
        std::vector<std::thread::id> loggedOn;
        const int sink = platform::Log::AddSink([&](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error && text.find("could not save") != std::string_view::npos)
                loggedOn.push_back(std::this_thread::get_id());
        });
        std::vector<bool> outcomes;
        FileWriter::Get().Write(file, kNew, [&](bool written) {
            outcomes.push_back(written);
            EXPECT_EQ(loggedOn.size(), 1u) << "the reason is logged before the outcome";
        });
        FileWriter::Get().Finish();
        platform::Log::RemoveSink(sink);
        SafeFile::ResetSystemCalls();
        EXPECT_EQ(outcomes, std::vector<bool>{false});
        EXPECT_EQ(loggedOn, std::vector<std::thread::id>{mainThread});
        EXPECT_EQ(ReadBytes(file), kOld);
        EXPECT_FALSE(std::filesystem::exists(SafeFile::TemporaryPath(file)));
    }
}

TEST_F(FileWriterTest, AWriterThatGoesWritesWhatIsQueuedFirst) {
    bool reported = false;
    {
        FileWriter writer;
        for (int i = 0; i < 5; ++i)
            writer.Write(file, std::vector<uint8_t>(3, static_cast<uint8_t>(i)),
                         [&](bool) { reported = true; });
    }
    EXPECT_EQ(ReadBytes(file), std::vector<uint8_t>(3, 4));
    EXPECT_FALSE(reported) << "no main thread is left to report to";
}
