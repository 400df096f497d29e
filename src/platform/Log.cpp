#include "platform/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <map>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>
#endif

namespace platform {
namespace {

#ifdef __EMSCRIPTEN__
/// The browser's console keeps the levels apart: errors show as errors, warnings as warnings.
class BrowserConsoleSink : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t text;
        formatter_->format(msg, text);
        size_t n = text.size();
        while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r')) --n;
        int flags = msg.level >= spdlog::level::err     ? EM_LOG_ERROR
                    : msg.level == spdlog::level::warn  ? EM_LOG_WARN
                    : msg.level <= spdlog::level::debug ? EM_LOG_DEBUG
                                                        : EM_LOG_INFO;
        emscripten_log(flags, "%.*s", static_cast<int>(n), text.data());
    }
    void flush_() override {}
};
#endif

struct LogState {
    std::shared_ptr<spdlog::logger> console = [] {
#ifdef __EMSCRIPTEN__
        auto l = std::make_shared<spdlog::logger>("mazerace",
                                                  std::make_shared<BrowserConsoleSink>());
        l->set_pattern("[%H:%M:%S.%e] [%l] %v");
#else
        auto l = spdlog::stderr_color_mt("mazerace");
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
#endif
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
