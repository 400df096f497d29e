#include "platform/Screen.h"

#include <algorithm>

#include "platform/Engine.h"

namespace platform {
namespace {
/// Per engine, so one test's window size never leaks into the next.
struct ScreenState : Subsystem {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
};
ScreenState& State() {
    return Engine::Current().GetOrAddSubsystem<ScreenState>();
}
}  // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}
void Screen::SetSize(int width, int height) {
    State().width = std::max(1, width);
    State().height = std::max(1, height);
}

}  // namespace platform
