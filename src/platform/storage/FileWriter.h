#pragma once
// Whole-file saves that no frame waits for. A save is written as SafeFile::WriteAtomically
// writes (the previous file stays until the new one is whole on the disk), on a thread of its
// own: flushing to the disk can take a phone, or a busy machine, hundreds of milliseconds.
// Saves land in the order they were asked for. What each came to is reported on the main
// thread: at the end of the frame in which it finished, or inside Finish.
//
// The browser build has no threads: there each save is written when it is asked for (the page's
// storage is written back in the background anyway), and reported in the same way.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace platform {

class FileWriter final : public Subsystem {
public:
    /// The current engine's writer.
    static FileWriter& Get();

    FileWriter() = default;
    /// Writes what is still queued, then stops its thread. Outcomes not yet reported are not.
    ~FileWriter() override;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    /// Called on the main thread with whether the file was written whole.
    using Done = std::function<void(bool written)>;
    /// Queues `bytes` to replace `path` and returns at once.
    void Write(std::filesystem::path path, std::vector<uint8_t> bytes, Done done = nullptr);

    /// Waits until every queued save is on the disk (or has failed) and reports them all.
    /// Whatever must read the files, or must not outlive the call (a save as the application
    /// goes to the background), calls this first.
    void Finish();
    /// Finish on the current engine's writer, when there are an engine and a writer.
    static void FinishAny();

    /// Saves asked for whose outcome has not been reported yet.
    size_t unreported() const;

    void EndFrame() override { Report(); }
    void BeforeShutdown() override { Finish(); }

private:
    struct Job {
        std::filesystem::path path;
        std::vector<uint8_t> bytes;
        Done done;
        bool written = false;
        std::vector<std::pair<LogLevel, std::string>> notes;  ///< logged when reported
    };

    static void Carry(Job& job);
    void Run();
    /// Logs the finished saves' lines and calls their `done`s, oldest first.
    void Report();

    mutable std::mutex lock_;
    std::condition_variable wake_;  ///< a save was queued, or the writer is going
    std::condition_variable idle_;  ///< a save finished
    std::deque<Job> queued_;
    std::deque<Job> finished_;
    bool writing_ = false;  ///< the thread holds a job taken off the queue
    bool stopping_ = false;
    std::thread thread_;  ///< started with the first save
};

}  // namespace platform
