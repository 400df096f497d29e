#include "app/UiScript.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

#include "app/DumpUi.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/app/FrameLoop.h"
#include "platform/render/SdlRenderer.h"
#include "platform/tools/EventLog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace app {
namespace {

using platform::Key;

struct KeyName {
    const char* name;
    Key key;
};

// clang-format off
constexpr KeyName kNamedKeys[] = {
    {"Tab", Key::Tab}, {"Escape", Key::Escape}, {"Space", Key::Space}, {"Return", Key::Return},
    {"Backspace", Key::Backspace}, {"LeftShift", Key::LeftShift}, {"RightShift", Key::RightShift},
    {"LeftArrow", Key::LeftArrow}, {"RightArrow", Key::RightArrow}, {"UpArrow", Key::UpArrow},
    {"DownArrow", Key::DownArrow},
};
// clang-format on

std::optional<Key> KeyFromName(const std::string& n) {
    if (n.size() == 1 && n[0] >= 'A' && n[0] <= 'Z')
        return static_cast<Key>(static_cast<int>(Key::A) + (n[0] - 'A'));
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (n[0] - '0'));
    for (const KeyName& k : kNamedKeys)
        if (n == k.name) return k.key;
    return std::nullopt;
}

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

/// The words from `first` on, joined by single spaces (names may hold spaces).
std::string Join(const std::vector<std::string>& w, size_t first, size_t end) {
    std::string out;
    for (size_t i = first; i < end; ++i) out += (i > first ? " " : "") + w[i];
    return out;
}

bool Number(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && !s.empty() && std::isfinite(out);
}

/// The topmost element named `name` that is on screen, or null.
/// A pointer into `ui`: a temporary list would leave it dangling, so none is taken.
const UiElement* FindOnScreen(std::vector<UiElement>&& ui, const std::string& name) = delete;
const UiElement* FindOnScreen(const std::vector<UiElement>& ui, const std::string& name) {
    for (auto it = ui.rbegin(); it != ui.rend(); ++it)
        if (it->object->name == name && it->visible) return &*it;
    return nullptr;
}

double Now() {
    return platform::Time::realtimeSinceStartup();
}

}  // namespace

std::optional<std::vector<UiAction>> ParseUiScript(std::string_view text, const std::string& source,
                                                   std::string& error) {
    std::vector<UiAction> out;
    std::istringstream in{std::string(text)};
    std::string line;
    double last = 0;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto fail = [&](const std::string& why) {
            error = source + ":" + std::to_string(number) + ": '" + line + "': " + why;
            return std::nullopt;
        };
        std::vector<std::string> w = Words(line);
        if (w.empty() || w[0][0] == '#') continue;
        UiAction a;
        a.line = number;
        if (!Number(w[0], a.at) || a.at < 0)
            return fail("the line must start with a time in seconds, 0 or more");
        if (a.at < last) return fail("its time is before the line above");
        last = a.at;
        if (w.size() < 2) return fail("no action after the time");
        const std::string& verb = w[1];
        if (verb == "click") {
            if (w.size() < 3) return fail("click needs the name of a control");
            a.kind = UiAction::Kind::Click;
            a.name = Join(w, 2, w.size());
        } else if (verb == "drag") {
            double dx = 0, dy = 0;
            if (w.size() < 6 || !Number(w[w.size() - 3], dx) || !Number(w[w.size() - 2], dy) ||
                !Number(w.back(), a.seconds) || a.seconds < 0)
                return fail("drag needs NAME DX DY SECONDS");
            a.kind = UiAction::Kind::Drag;
            a.name = Join(w, 2, w.size() - 3);
            a.offset = {static_cast<float>(dx), static_cast<float>(dy)};
        } else if (verb == "key") {
            std::optional<Key> key = w.size() == 3 ? KeyFromName(w[2]) : std::nullopt;
            if (!key) return fail("key needs one key name (A..Z, 0..9, Tab, Escape, Space, ...)");
            a.kind = UiAction::Kind::Key;
            a.key = *key;
        } else if (verb == "pause" || verb == "resume" || verb == "quit") {
            if (w.size() != 2) return fail(verb + " takes nothing after it");
            a.kind = verb == "pause"    ? UiAction::Kind::Pause
                     : verb == "resume" ? UiAction::Kind::Resume
                                        : UiAction::Kind::Quit;
        } else if (verb == "screenshot") {
            if (w.size() < 3) return fail("screenshot needs a file name");
            a.kind = UiAction::Kind::Screenshot;
            a.name = Join(w, 2, w.size());
        } else {
            return fail("unknown action '" + verb +
                        "' (click, drag, key, pause, resume, screenshot, quit)");
        }
        out.push_back(std::move(a));
    }
    return out;
}

void UiScriptPlayer::BeforeFrame() {
    ReportClick();
    if (dragging_) {
        double f = dragSeconds_ > 0 ? (Now() - dragStart_) / dragSeconds_ : 1;
        f = f > 1 ? 1 : f;
        platform::Vec2 at = dragFrom_ + dragBy_ * static_cast<float>(f);
        platform::Input::MovePointer(platform::Canvas::CanvasToScreen(at));
        if (f >= 1) {
            platform::Input::ReleasePointer();
            dragging_ = false;
        }
    }
    if (done() && quitWhenDone_) {
        platform::Engine::Current().RequestQuit();
        return;
    }
    while (next_ < actions_.size() && actions_[next_].at <= Now() + 1e-6) Run(actions_[next_++]);
}

void UiScriptPlayer::Finish() {
    ReportClick();
}

void UiScriptPlayer::Run(const UiAction& a) {
    switch (a.kind) {
        case UiAction::Kind::Click:
            Click(a.name);
            break;
        case UiAction::Kind::Drag:
            StartDrag(a);
            break;
        case UiAction::Kind::Key:
            platform::Input::TapKey(a.key);
            break;
        case UiAction::Kind::Pause:
            platform::Engine::Current().ApplicationPause(true);
            break;
        case UiAction::Kind::Resume:
            platform::Engine::Current().ApplicationPause(false);
            break;
        case UiAction::Kind::Screenshot:
            Screenshot(a.name);
            break;
        case UiAction::Kind::Quit:
            platform::Engine::Current().RequestQuit();
            break;
    }
}

void UiScriptPlayer::Click(const std::string& name) {
    ReportClick();
    const auto onScreen = ListUi();  // kept alive: e points into it
    const UiElement* e = FindOnScreen(onScreen, name);
    if (!e) {
        std::fprintf(stderr, "mazerace: ui script: no control '%s' on screen at %.2f s\n",
                     name.c_str(), Now());
        platform::EventLog::Write("click", {{"name", name}, {"clicked", false}});
        return;
    }
    PendingClick p{name, std::make_shared<int>(0)};
    if (auto* button = e->object->GetComponent<platform::Button>()) {
        // Counts the button's clicks for the log; it lives as long as the button.
        std::shared_ptr<int> clicks = p.clicks;
        button->onClick.AddListener([clicks] { ++*clicks; });
    } else if (e->interactable) {
        *p.clicks = 1;  // not a button: the press is the control's
    }
    pending_ = std::move(p);
    platform::Vec2 at = platform::Canvas::CanvasToScreen(e->rect.center());
    platform::Input::PressPointer(at);
    platform::Input::ReleasePointer();
}

void UiScriptPlayer::ReportClick() {
    if (!pending_) return;
    platform::EventLog::Write("click",
                              {{"name", pending_->name}, {"clicked", *pending_->clicks > 0}});
    pending_.reset();
}

void UiScriptPlayer::StartDrag(const UiAction& a) {
    const auto onScreen = ListUi();  // kept alive: e points into it
    const UiElement* e = FindOnScreen(onScreen, a.name);
    if (!e) {
        std::fprintf(stderr, "mazerace: ui script: no control '%s' on screen at %.2f s\n",
                     a.name.c_str(), Now());
        return;
    }
    dragging_ = true;
    dragFrom_ = e->rect.center();
    dragBy_ = a.offset;
    dragStart_ = Now();
    dragSeconds_ = a.seconds;
    platform::Input::PressPointer(platform::Canvas::CanvasToScreen(dragFrom_));
}

void UiScriptPlayer::Screenshot(const std::string& path) {
    auto& renderer = platform::Engine::Current().GetOrAddSubsystem<platform::SdlRenderer>();
    if (!renderer.isOpen() &&
        !renderer.OpenHeadless(platform::Screen::width(), platform::Screen::height())) {
        std::fprintf(stderr, "mazerace: ui script: cannot draw the screenshot %s\n", path.c_str());
        return;
    }
    renderer.RequestScreenshot(path);
}

bool InstallUiTools(const std::string& scriptPath, const std::string& dumpPath,
                    platform::LoopSettings& loop, std::string& error) {
    std::shared_ptr<UiScriptPlayer> player;
    if (!scriptPath.empty()) {
        std::ifstream in(scriptPath);
        if (!in) {
            error = "cannot read the ui script " + scriptPath;
            return false;
        }
        std::stringstream text;
        text << in.rdbuf();
        auto actions = ParseUiScript(text.str(), scriptPath, error);
        if (!actions) return false;
        player =
            std::make_shared<UiScriptPlayer>(std::move(*actions), !loop.window && loop.frames < 0);
        platform::AddBeforeFrame(loop, [player](int) { player->BeforeFrame(); });
        // Headless without --frames, the script runs until it quits.
        loop.untilQuit = true;
    }
    if (player || !dumpPath.empty()) {
        auto after = loop.afterLastFrame;
        loop.afterLastFrame = [player, after, dumpPath] {
            if (player) player->Finish();
            if (!dumpPath.empty()) WriteUiDump(dumpPath);
            if (after) after();
        };
    }
    return true;
}

}  // namespace app
