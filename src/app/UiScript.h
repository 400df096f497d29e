#pragma once
// `--ui-script FILE`: timed actions on the interface, one a line, `<real seconds> <action>`:
//   click NAME                 a press and release at the centre of the control NAME
//   drag NAME DX DY SECONDS    press on NAME, move DX, DY canvas units over SECONDS, release
//   key NAME                   a key tapped (A..Z, 0..9, Tab, Escape, Space, Return, ...)
//   pause | resume             the application-pause calls
//   screenshot FILE.png        the frame at that moment
//   quit                       ends the run as a player quitting would (the quit calls run)
// Blank lines and lines starting with '#' are skipped. Each action runs before the first frame
// whose real time has reached its moment, through the same input the player's finger feeds.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/input/Input.h"

namespace platform {
struct LoopSettings;
}

namespace app {

struct UiAction {
    enum class Kind { Click, Drag, Key, Pause, Resume, Screenshot, Quit };
    double at = 0;  ///< real seconds since start
    Kind kind = Kind::Quit;
    std::string name;  ///< control (click, drag) or file (screenshot)
    platform::Vec2 offset;
    double seconds = 0;
    platform::Key key = platform::Key::Unknown;
    int line = 0;
};

/// Reads a script; on the first bad line returns nothing and sets `error` to
/// "<source>:<line>: '<text>': <why>".
std::optional<std::vector<UiAction>> ParseUiScript(std::string_view text, const std::string& source,
                                                   std::string& error);

/// Plays a script through the frame loop's hooks. Clicks are written to the event log as
/// `click` {name, clicked}: clicked tells whether the control took the click.
class UiScriptPlayer {
public:
    /// `quitWhenDone`: ask the engine to quit once every action has run (a headless run
    /// with no frame count would otherwise go on to its frame limit).
    UiScriptPlayer(std::vector<UiAction> actions, bool quitWhenDone)
        : actions_(std::move(actions)), quitWhenDone_(quitWhenDone) {}
    /// Before each frame: runs the actions that are due.
    void BeforeFrame();
    /// After the last frame: reports a click still unreported.
    void Finish();
    bool done() const { return next_ >= actions_.size() && !dragging_; }

private:
    void Run(const UiAction& a);
    void Click(const std::string& name);
    void StartDrag(const UiAction& a);
    void ReportClick();
    void Screenshot(const std::string& path);

    std::vector<UiAction> actions_;
    size_t next_ = 0;
    bool quitWhenDone_ = false;

    struct PendingClick {
        std::string name;
        std::shared_ptr<int> clicks;
    };
    std::optional<PendingClick> pending_;

    bool dragging_ = false;
    platform::Vec2 dragFrom_, dragBy_;  // canvas units
    double dragStart_ = 0, dragSeconds_ = 0;
};

/// Installs `--ui-script` and `--dump-ui` on the loop (each may be empty). False, with the
/// reason in `error`, when the script cannot be read or has a bad line.
bool InstallUiTools(const std::string& scriptPath, const std::string& dumpPath,
                    platform::LoopSettings& loop, std::string& error);

}  // namespace app
