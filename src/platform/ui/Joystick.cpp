#include "platform/ui/Joystick.h"

#include <algorithm>

namespace platform {

void Joystick::PointerUp() {
    dragging_ = false;
    direction_ = {};
}

void Joystick::Track(Vec2 p, const Rect& r) {
    float radius = std::min(r.width, r.height) / 2;
    if (radius <= 0) return;
    Vec2 d = (p - r.center()) / radius;
    float len = d.Length();
    if (len > 1) d = d / len;
    direction_ = len < deadZone ? Vec2{} : d;
}

void Joystick::OnPointerDown(Vec2 position, const Rect& rect) {
    dragging_ = IsInteractive();
    if (dragging_) Track(position, rect);
}

void Joystick::OnPointerDrag(Vec2 position, const Rect& rect) {
    if (dragging_ && IsInteractive()) Track(position, rect);
}

}  // namespace platform
