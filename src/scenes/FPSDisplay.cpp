#include "scenes/FPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/ui/Gui.h"

namespace game {

void FPSDisplay::Update() {
    deltaTime += (platform::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
}

std::string FPSDisplay::Format(float seconds) {
    // Before the first frame the duration is 0: show 0 fps rather than infinity.
    const double fps = seconds > 0 ? 1.0 / seconds : 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", seconds * 1000.0, std::round(fps));
    return text;
}

void FPSDisplay::OnImmediateGui() {
    const int w = platform::Screen::width();
    const int h = platform::Screen::height();
    const int k = h * 10 / 100;
    platform::GuiStyle style;
    style.alignment = platform::TextAnchor::UpperLeft;
    style.fontSize = k;
    style.textColor = {0, 1, 0, 1};
    platform::Gui::DrawLabel({0, 0, static_cast<float>(w), static_cast<float>(k)},
                             Format(deltaTime), style);
}

}  // namespace game
