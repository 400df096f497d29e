#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace platform {

float Slider::Clamp(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
}

void Slider::SetValue(float v) {
    float next = Clamp(v);
    if (next == value_) return;
    value_ = next;
    onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::DragTo(Vec2 p, const Rect& r) {
    float t = 0;
    switch (direction) {
        case SliderDirection::LeftToRight:
            t = (p.x - r.x) / r.width;
            break;
        case SliderDirection::RightToLeft:
            t = (r.xMax() - p.x) / r.width;
            break;
        case SliderDirection::BottomToTop:
            t = (p.y - r.y) / r.height;
            break;
        case SliderDirection::TopToBottom:
            t = (r.yMax() - p.y) / r.height;
            break;
    }
    if (!std::isfinite(t)) return;
    SetValue(minValue + std::clamp(t, 0.f, 1.f) * (maxValue - minValue));
}

void Slider::OnPointerDown(Vec2 position, const Rect& rect) {
    dragging_ = IsInteractive();
    if (dragging_) DragTo(position, rect);
}

void Slider::OnPointerDrag(Vec2 position, const Rect& rect) {
    if (dragging_ && IsInteractive()) DragTo(position, rect);
}

void Slider::OnPointerUp(Vec2 position, const Rect& rect) {
    dragging_ = false;
}

}  // namespace platform
