#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Rect.h"

namespace platform {

/// Base of the interface controls that take presses (Button, Slider, Joystick). A press that
/// lands on a control belongs to it until released and never reaches the game as a pointer
/// press, whether or not the control reacts. Positions are canvas units; `rect` is the
/// control's current rect on its canvas.
class UiControl : public Component {
public:
    /// Off: the control ignores presses and looks disabled (it still covers what is under it).
    bool interactable = true;

    /// Reacts to presses: interactable, enabled and on an active object.
    bool IsInteractive() const { return interactable && isActiveAndEnabled(); }

    // Called by the interface system.
    virtual void OnPointerDown(Vec2 position, const Rect& rect) {}
    virtual void OnPointerDrag(Vec2 position, const Rect& rect) {}
    virtual void OnPointerUp(Vec2 position, const Rect& rect) {}
};

}  // namespace platform
