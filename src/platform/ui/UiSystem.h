#pragma once
#include <functional>
#include <vector>

#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Registry.h"
#include "platform/ui/Gui.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class Canvas;
class UiControl;

/// The interface's engine subsystem: hands each press to the control it lands on (after the
/// input is sampled, before anything else of the frame runs) and keeps the immediate-mode
/// labels of the frame (readable until the next frame starts).
class UiSystem : public Subsystem {
public:
    UiSystem();

    void SampleInput() override;

    Registry<Canvas> canvases;
    std::vector<Gui::Label> labels;

    /// Visits the active objects of every canvas in drawing order (canvases by sorting order,
    /// then depth first, parents before children) with their frames.
    void ForEachElement(const std::function<void(SceneObject&, const UiSpace&)>& f);

private:
    void PointerDown(Vec2 canvasPos, int touch);
    void PointerDrag(Vec2 canvasPos, int touch);
    void PointerUp(Vec2 canvasPos, int touch);

    /// The control each pointer pressed (the primary pointer, then further fingers).
    Ref<UiControl> pressed_[kTouches];
};

UiSystem& TheUiSystem();

}  // namespace platform
