#pragma once
#include "platform/Color.h"
#include "platform/Event.h"
#include "platform/ui/UiControl.h"

namespace platform {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A value between `minValue` and `maxValue`, shown as a filled bar with a handle and set by
/// code or by pressing and dragging along it (when interactable).
class Slider : public UiControl {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    /// Invoked with the new value whenever the value changes (by code or by dragging).
    Event<float> onValueChanged;

    Color backgroundColor = Color::Hex(0x1E2430);
    Color fillColor = Color::Hex(0x4FB477);
    Color handleColor = Color::White();
    bool showHandle = true;

    float value() const { return value_; }
    /// Clamps to [minValue, maxValue] (rounded with `wholeNumbers`) and notifies on a change.
    void SetValue(float v);
    /// As SetValue, without notifying.
    void SetValueWithoutNotify(float v);
    /// Where the value sits between the ends, 0..1 (0 when the ends coincide).
    float normalizedValue() const;

    void OnPointerDown(Vec2 position, const Rect& rect) override;
    void OnPointerDrag(Vec2 position, const Rect& rect) override;
    void OnPointerUp(Vec2 position, const Rect& rect) override;
    void OnDisable() override { dragging_ = false; }

private:
    float Clamp(float v) const;
    void DragTo(Vec2 position, const Rect& rect);
    float value_ = 0;
    bool dragging_ = false;
};

}  // namespace platform
