#include "platform/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <map>
#include <vector>

namespace platform {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> console = [] {
        auto l = spdlog::stderr_color_mt("mazerace");
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        return l;
    }();
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
};

LogState& State() {
    static LogState s;
    return s;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warn: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    s.console->log(ToSpd(level), "{}", message);
    for (auto& [id, sink] : s.sinks) sink(level, message);
}

void Log::Debug(std::string_view m) { Write(LogLevel::Debug, m); }
void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warn(std::string_view m) { Write(LogLevel::Warn, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }

void Log::SetConsoleLevel(LogLevel level) { State().console->set_level(ToSpd(level)); }

int Log::AddSink(Sink sink) {
    auto& s = State();
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

LogCapture::LogCapture()
    : id_(Log::AddSink([this](LogLevel l, std::string_view t) {
          lines_.push_back({l, std::string(t)});
      })) {}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

int LogCapture::Count(LogLevel level, std::string_view needle) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.level == level && l.text.find(needle) != std::string::npos) ++n;
    return n;
}

}  // namespace platform
