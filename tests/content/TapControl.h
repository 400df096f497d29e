#pragma once
// A finger on the game's interface, as the content tests play it.
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "platform/Objects.h"
#include "platform/Platform.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace testing_support {

/// A press and a release on the middle of the control named `name`, a frame of `dt` each.
inline void TapControl(platform::Engine& engine, const std::string& name, double dt = kDt) {
    platform::SceneObject* control = platform::Find(name);
    ASSERT_TRUE(control) << name << " is not on screen";
    platform::Input::PressPointer(
        platform::Canvas::CanvasToScreen(platform::RectTransform::CanvasRect(*control).center()));
    engine.StepFrames(1, dt);
    platform::Input::ReleasePointer();
    engine.StepFrames(1, dt);
}

}  // namespace testing_support
