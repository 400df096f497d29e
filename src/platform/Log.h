#pragma once
// The game's log. spdlog lives behind this facade, in Log.cpp only (it is slow to compile).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warn, Error };

class Log {
public:
    static void Debug(std::string_view message);
    static void Info(std::string_view message);
    static void Warn(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    /// Hides everything below `level` from the console (sinks still see every line).
    static void SetConsoleLevel(LogLevel level);

    using Sink = std::function<void(LogLevel, std::string_view)>;
    /// Extra receiver of every line, for tests and the on-screen console. Returns an id.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

/// Records every log line while it lives: tests assert on what the game logged.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    /// Number of lines at `level` containing `needle`.
    int Count(LogLevel level, std::string_view needle) const;

private:
    std::vector<Line> lines_;
    int id_;
};

}  // namespace platform
