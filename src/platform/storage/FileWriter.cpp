#include "platform/storage/FileWriter.h"

#include "platform/storage/SafeFile.h"

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define MAZERACE_WRITER_THREAD 0
#else
#define MAZERACE_WRITER_THREAD 1
#endif

namespace platform {

FileWriter& FileWriter::Get() { return Engine::Current().GetOrAddSubsystem<FileWriter>(); }

FileWriter::~FileWriter() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void FileWriter::Carry(Job& job) {
    // Nothing is logged from the writer's thread: the lines wait for the report.
    job.written = SafeFile::WriteAtomically(job.path, job.bytes, [&job](LogLevel l, std::string s) {
        job.notes.emplace_back(l, std::move(s));
    });
    job.bytes = {};
}

void FileWriter::Write(std::filesystem::path path, std::vector<uint8_t> bytes, Done done) {
    Job job;
    job.path = std::move(path);
    job.bytes = std::move(bytes);
    job.done = std::move(done);
#if MAZERACE_WRITER_THREAD
    {
        std::lock_guard<std::mutex> hold(lock_);
        queued_.push_back(std::move(job));
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
#else
    Carry(job);
    std::lock_guard<std::mutex> hold(lock_);
    finished_.push_back(std::move(job));
#endif
}

void FileWriter::Run() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        wake_.wait(hold, [this] { return stopping_ || !queued_.empty(); });
        if (queued_.empty()) return;  // going, and nothing left to write
        Job job = std::move(queued_.front());
        queued_.pop_front();
        writing_ = true;
        hold.unlock();
        Carry(job);
        hold.lock();
        writing_ = false;
        finished_.push_back(std::move(job));
        idle_.notify_all();
    }
}

void FileWriter::Finish() {
    // A report's `done` may ask for another save: go on until nothing is left.
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(lock_);
            idle_.wait(hold, [this] { return queued_.empty() && !writing_; });
            if (finished_.empty()) return;
        }
        Report();
    }
}

void FileWriter::FinishAny() {
    if (!Engine::Exists()) return;
    if (auto* writer = Engine::Current().GetSubsystem<FileWriter>()) writer->Finish();
}

size_t FileWriter::unreported() const {
    std::lock_guard<std::mutex> hold(lock_);
    return queued_.size() + (writing_ ? 1 : 0) + finished_.size();
}

void FileWriter::Report() {
    std::deque<Job> done;
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (finished_.empty()) return;
        done.swap(finished_);
    }
    for (Job& job : done) {
        for (auto& [level, text] : job.notes) Log::Write(level, text);
        if (job.done) job.done(job.written);
    }
}

}  // namespace platform
