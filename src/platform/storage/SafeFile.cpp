#include "platform/storage/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include "platform/Log.h"
#include "platform/storage/PersistentStorage.h"

namespace platform {
namespace {

FileSystemCalls RealCalls() {
    return {
        [](int fd, const void* data, size_t size) { return ::write(fd, data, size); },
        [](int fd) { return ::fsync(fd); },
        [](const char* from, const char* to) { return std::rename(from, to); },
    };
}

struct SharedCalls {
    std::mutex lock;
    FileSystemCalls calls = RealCalls();
};

SharedCalls& Shared() {
    static SharedCalls shared;
    return shared;
}

/// Each write takes its own copy: a test may swap the calls while a write runs elsewhere.
FileSystemCalls Calls() {
    std::lock_guard<std::mutex> hold(Shared().lock);
    return Shared().calls;
}

void SetCalls(FileSystemCalls calls) {
    std::lock_guard<std::mutex> hold(Shared().lock);
    Shared().calls = std::move(calls);
}

std::string Reason(int err) { return std::strerror(err); }

bool WriteAll(const FileSystemCalls& calls, int fd, std::span<const uint8_t> bytes, int& err) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = calls.write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that makes no progress is a full disk by another name.
            err = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

/// Makes the rename itself durable; a failure here leaves a complete file either way.
void SyncFolder(const FileSystemCalls& calls, const std::filesystem::path& folder,
                const SafeFile::Note& note) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (calls.fsync(fd) != 0)
        note(LogLevel::Warn, "could not flush the folder " + folder.string() + ": " + Reason(errno));
    ::close(fd);
}

void LogNote(LogLevel level, std::string text) { Log::Write(level, text); }

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

}  // namespace

std::filesystem::path SafeFile::TemporaryPath(const std::filesystem::path& path) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    return tmp;
}

bool SafeFile::WriteAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    return WriteAtomically(path, bytes, LogNote);
}

bool SafeFile::WriteAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                               const Note& note) {
    const FileSystemCalls calls = Calls();
    const std::filesystem::path tmp = TemporaryPath(path);
    auto fail = [&](const char* step, int err, int fd) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        note(LogLevel::Error, "could not save " + path.string() + " (" + step + ": " +
                                  Reason(err) + "); the file keeps its previous content");
        return false;
    };
    // O_NOFOLLOW: never write through a link planted where the temporary file goes.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return fail("open", errno, -1);
    int err = 0;
    if (!WriteAll(calls, fd, bytes, err)) return fail("write", err, fd);
    if (calls.fsync(fd) != 0) return fail("flush", errno, fd);
    if (::close(fd) != 0) return fail("close", errno, -1);
    if (calls.rename(tmp.c_str(), path.c_str()) != 0) return fail("rename", errno, -1);
    SyncFolder(calls, path.parent_path(), note);
    PersistentStorage::Persist();
    return true;
}

std::optional<std::vector<uint8_t>> SafeFile::Read(const std::filesystem::path& path,
                                                   size_t maxBytes, std::string* error) {
    auto fail = [&](std::string why, int fd) -> std::optional<std::vector<uint8_t>> {
        if (fd >= 0) ::close(fd);
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail("cannot open: " + Reason(errno), -1);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail("cannot stat: " + Reason(errno), fd);
    if (!S_ISREG(st.st_mode)) return fail("not a regular file", fd);
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxBytes)
        return fail("larger than " + std::to_string(maxBytes) + " bytes", fd);
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail("cannot read: " + Reason(errno), fd);
        if (n == 0) break;  // shrank while we read: take what is there
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    ::close(fd);
    return bytes;
}

std::optional<std::filesystem::path> SafeFile::SetAside(const std::filesystem::path& path) {
    const FileSystemCalls calls = Calls();
    const std::string base = path.string() + ".unreadable-" + UtcStamp();
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path candidate = n == 1 ? base : base + "-" + std::to_string(n);
        auto type = std::filesystem::symlink_status(candidate, ec).type();
        if (type != std::filesystem::file_type::not_found) continue;
        if (calls.rename(path.c_str(), candidate.c_str()) != 0) {
            Log::Error("could not set " + path.string() + " aside: " + Reason(errno));
            return std::nullopt;
        }
        SyncFolder(calls, path.parent_path(), LogNote);
        return candidate;
    }
    Log::Error("could not set " + path.string() + " aside: every name is taken");
    return std::nullopt;
}

void SafeFile::SetSystemCalls(FileSystemCalls calls) {
    FileSystemCalls real = RealCalls();
    if (!calls.write) calls.write = real.write;
    if (!calls.fsync) calls.fsync = real.fsync;
    if (!calls.rename) calls.rename = real.rename;
    SetCalls(std::move(calls));
}

void SafeFile::ResetSystemCalls() { SetCalls(RealCalls()); }

}  // namespace platform
