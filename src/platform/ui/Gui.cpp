#include "platform/ui/Gui.h"

#include "platform/ui/UiSystem.h"

namespace platform {

void Gui::DrawLabel(Rect rect, std::string text, const GuiStyle& style) {
    TheUiSystem().labels.push_back({rect, std::move(text), style});
}

const std::vector<Gui::Label>& Gui::labels() {
    return TheUiSystem().labels;
}

}  // namespace platform
