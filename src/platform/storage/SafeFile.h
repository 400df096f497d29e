#pragma once
// Whole-file reads and writes that never leave a half-written file behind.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace platform {

/// The system calls a save goes through. Tests replace them to fail the way a full disk, a
/// dying disk or a process killed in the middle would; the game uses the defaults.
struct FileSystemCalls {
    std::function<ssize_t(int fd, const void* data, size_t size)> write = nullptr;
    std::function<int(int fd)> fsync = nullptr;
    std::function<int(const char* from, const char* to)> rename = nullptr;
};

class SafeFile {
public:
    /// Writes `bytes` to a temporary file next to `path`, flushes it to the disk, then renames
    /// it over `path`. On any failure `path` keeps its old content, the temporary file is
    /// removed, the failure is logged and false is returned.
    static bool WriteAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);

    /// What a write would log, handed over instead, for writes off the main thread: their
    /// lines are logged on the main thread when the write's outcome is reported.
    using Note = std::function<void(LogLevel, std::string)>;
    static bool WriteAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                                const Note& note);

    /// The temporary file WriteAtomically uses for `path`.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& path);

    /// Reads a regular file whole. Fails (with the reason in `error`) when it cannot be opened
    /// or read, is not a regular file, or is larger than `maxBytes`.
    static std::optional<std::vector<uint8_t>> Read(const std::filesystem::path& path,
                                                    size_t maxBytes, std::string* error = nullptr);

    /// Renames `path` to "<name>.unreadable-<UTC time>" (with "-2", "-3"... when that name is
    /// taken) in the same folder, never replacing a file. Returns the new path, or nothing
    /// (logged) when the rename fails.
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path);

    /// Replaces the system calls (tests); `ResetSystemCalls` restores the real ones. A write
    /// under way on another thread keeps the calls it started with.
    static void SetSystemCalls(FileSystemCalls calls);
    static void ResetSystemCalls();
};

}  // namespace platform
