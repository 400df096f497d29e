#pragma once
// A canvas on the default 540 x 960 screen (half the reference resolution) and presses given
// in canvas units.
#include "EngineFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace testing_support {

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = &platform::SceneObject::Create("Canvas");
        canvas->AddComponent<platform::Canvas>();
    }
    /// An element centred `position` canvas units from the canvas centre, `size` big.
    platform::SceneObject& Element(const char* name, platform::Vec2 position, platform::Vec2 size,
                                   platform::SceneObject* parent = nullptr) {
        auto& o = platform::SceneObject::Create(name, parent ? parent : canvas);
        o.AddComponent<platform::RectTransform>().Set(platform::anchor::kCenter, position, size);
        return o;
    }
    static platform::Vec2 Centre() { return platform::Canvas::Size() / 2; }
    void Press(platform::Vec2 canvasPoint) {
        platform::Input::PressPointer(platform::Canvas::CanvasToScreen(canvasPoint));
    }
    void Move(platform::Vec2 canvasPoint) {
        platform::Input::MovePointer(platform::Canvas::CanvasToScreen(canvasPoint));
    }
    void Release() { platform::Input::ReleasePointer(); }
    /// Press, one frame, release, one frame.
    void Click(platform::Vec2 canvasPoint) {
        Press(canvasPoint);
        Step();
        Release();
        Step();
    }

    platform::SceneObject* canvas = nullptr;
};

}  // namespace testing_support
