#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/Screen.h"
#include "platform/ui/UiSystem.h"

namespace platform {

float Canvas::ScaleFactor() {
    return std::min(Screen::width() / kReferenceResolution.x,
                    Screen::height() / kReferenceResolution.y);
}

Vec2 Canvas::Size() {
    float k = ScaleFactor();
    return {Screen::width() / k, Screen::height() / k};
}

Vec2 Canvas::ScreenToCanvas(Vec2 pixels) {
    return pixels / ScaleFactor();
}
Vec2 Canvas::CanvasToScreen(Vec2 canvas) {
    return canvas * ScaleFactor();
}

void Canvas::OnEnable() {
    TheUiSystem().canvases.Add(*this);
}
void Canvas::OnDisable() {
    TheUiSystem().canvases.Remove(*this);
}

}  // namespace platform
