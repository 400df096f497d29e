#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/render/Registry.h"

namespace platform {

/// The root of an interface: everything below it is laid out in canvas units, a space whose
/// origin is the lower-left corner of the screen, y up, scaled so that the 1080 x 1920
/// reference resolution fits the screen whole (the canvas grows along the other axis on
/// screens of another shape). Canvases with a higher `sortingOrder` draw over lower ones
/// and take presses first.
class Canvas : public Component, public RegistryEntry {
public:
    static constexpr Vec2 kReferenceResolution{1080, 1920};

    int sortingOrder = 0;

    /// Screen pixels per canvas unit.
    static float ScaleFactor();
    /// Size of the canvas in canvas units (at least the reference resolution on each axis
    /// that limits the fit).
    static Vec2 Size();
    static Vec2 ScreenToCanvas(Vec2 pixels);
    static Vec2 CanvasToScreen(Vec2 canvas);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
