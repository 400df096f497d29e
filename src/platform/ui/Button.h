#pragma once
#include <string>

#include "platform/Color.h"
#include "platform/Event.h"
#include "platform/ui/UiControl.h"

namespace platform {

/// A press-and-release control. `onClick` fires once for each press that starts and ends on
/// the button while it is interactable; nothing fires for a disabled or non-interactable
/// button, or for a press released outside it. Its label is a Text child.
class Button : public UiControl {
public:
    Event<> onClick;
    std::string sprite = "button";  ///< picture of the button; empty draws a plain rectangle
    Color color = Color::Hex(0x3A6EA5);
    Color pressedTint{0.75f, 0.75f, 0.75f, 1};
    Color disabledTint{0.55f, 0.55f, 0.55f, 0.6f};
    /// Played on each click (by name, through platform::Audio); empty plays nothing.
    std::string clickSound = "button";

    /// Held down by a press that is still over it (drawn darker).
    bool isPressed() const { return pressed_ && inside_; }
    /// The colour it is drawn in now.
    Color CurrentColor() const;

    void OnPointerDown(Vec2 position, const Rect& rect) override;
    void OnPointerDrag(Vec2 position, const Rect& rect) override;
    void OnPointerUp(Vec2 position, const Rect& rect) override;
    void OnDisable() override;

private:
    bool pressed_ = false;
    bool inside_ = false;
};

}  // namespace platform
