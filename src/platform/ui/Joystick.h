#pragma once
#include "platform/Color.h"
#include "platform/ui/UiControl.h"

namespace platform {

/// An on-screen stick. A press inside its area grabs the knob; dragging moves it, and the
/// direction is the knob's offset from the centre over the radius (half the shorter side of
/// the area), never longer than 1. Releasing, `PointerUp()` or switching it off recentres it.
class Joystick : public UiControl {
public:
    /// Offsets shorter than this (0..1) read as no direction.
    float deadZone = 0;
    /// How far the knob is drawn from the centre at full deflection, in radii.
    float handleRange = 1;
    float knobSize = 0.45f;  ///< knob diameter over the area's shorter side
    Color baseColor{1, 1, 1, 0.25f};
    Color knobColor{1, 1, 1, 0.8f};

    /// Current direction, length 0..1.
    Vec2 Direction() const { return direction_; }
    float Horizontal() const { return direction_.x; }
    float Vertical() const { return direction_.y; }
    /// Lets go of the knob: the direction is zero until the next press, even if the finger
    /// that held it is still down.
    void PointerUp();
    bool isHeld() const { return dragging_; }

    void OnPointerDown(Vec2 position, const Rect& rect) override;
    void OnPointerDrag(Vec2 position, const Rect& rect) override;
    void OnPointerUp(Vec2 position, const Rect& rect) override { PointerUp(); }
    void OnDisable() override { PointerUp(); }

private:
    void Track(Vec2 position, const Rect& rect);
    Vec2 direction_;
    bool dragging_ = false;
};

}  // namespace platform
