#pragma once
// The program's event log (`--event-log FILE.jsonl`): one JSON object a line, flushed as written.
// Components call it at moments that have no event of their own; it does nothing unless a log
// is open, so no game rule depends on it.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

class EventLog {
public:
    using Fields = nlohmann::ordered_json;

    /// Opens (truncates) the log file. False when it cannot be written.
    static bool Open(const std::string& path);
    static void Close();
    /// True while a file or a listener takes the lines: callers skip costly fields otherwise.
    static bool IsOpen();

    /// A tool inside the program (the round recorder of `--simulate`) gets every line as it is
    /// written, file or not. An empty function removes it.
    using Listener = std::function<void(std::string_view event, const Fields& line)>;
    static void SetListener(Listener listener);

    /// One line: `frame`, `real`, `game`, `scene`, `event`, then `fields` (an object) in order.
    static void Write(std::string_view event, const Fields& fields = Fields::object());
};

}  // namespace platform
