#include "platform/ui/Button.h"

#include "platform/audio/Audio.h"

namespace platform {

namespace {
Color Tint(Color c, Color t) {
    return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
}
}  // namespace

Color Button::CurrentColor() const {
    if (!IsInteractive()) return Tint(color, disabledTint);
    return isPressed() ? Tint(color, pressedTint) : color;
}

void Button::OnPointerDown(Vec2 position, const Rect& rect) {
    pressed_ = IsInteractive();
    inside_ = rect.Contains(position);
}

void Button::OnPointerDrag(Vec2 position, const Rect& rect) {
    inside_ = rect.Contains(position);
}

void Button::OnPointerUp(Vec2 position, const Rect& rect) {
    bool click = pressed_ && IsInteractive() && rect.Contains(position);
    pressed_ = inside_ = false;
    if (click) {
        if (!clickSound.empty()) Audio::Play(clickSound);
        onClick.Invoke();
    }
}

void Button::OnDisable() {
    pressed_ = inside_ = false;
}

}  // namespace platform
