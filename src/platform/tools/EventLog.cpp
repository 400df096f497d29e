#include "platform/tools/EventLog.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

namespace platform {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
std::unique_ptr<std::FILE, FileCloser>& File() {
    static std::unique_ptr<std::FILE, FileCloser> file;
    return file;
}
EventLog::Listener& TheListener() {
    static EventLog::Listener listener;
    return listener;
}

}  // namespace

bool EventLog::Open(const std::string& path) {
    File().reset(std::fopen(path.c_str(), "w"));
    return File() != nullptr;
}

void EventLog::Close() {
    File().reset();
}

bool EventLog::IsOpen() {
    return File() != nullptr || TheListener() != nullptr;
}

void EventLog::SetListener(Listener listener) {
    TheListener() = std::move(listener);
}

void EventLog::Write(std::string_view event, const Fields& fields) {
    if (!IsOpen()) return;
    Fields line = Fields::object();
    const bool engine = Engine::Exists();
    line["frame"] = engine ? Time::frameCount() : 0;
    line["real"] = engine ? Time::realtimeSinceStartup() : 0.0;
    line["game"] = engine ? Time::time() : 0.0;
    line["scene"] = engine ? SceneManager::GetActiveScene().buildIndex() : -1;
    line["event"] = event;
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    if (TheListener()) TheListener()(event, line);
    if (!File()) return;
    const std::string text = line.dump() + "\n";
    std::fwrite(text.data(), 1, text.size(), File().get());
    std::fflush(File().get());
}

}  // namespace platform
