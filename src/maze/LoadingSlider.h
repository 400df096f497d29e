#pragma once
// Drives the loading bar from the count of maze cells created so far.
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/ui/Slider.h"

namespace game {

class MazeGenerator;

class LoadingSlider : public platform::Component {
public:
    platform::Ref<MazeGenerator> mazeGenerator;
    /// Invoked on every frame in which the count exceeds the bar's maximum; its listeners are
    /// expected to switch the loading display (and this component with it) off.
    platform::Event<> OnLoaded;
    platform::Ref<platform::Slider> slider;  ///< found on the same object at creation

    /// Frame of the first OnLoaded, -1 before it; for tools.
    long loadedFrame = -1;

    void OnCreate() override;
    void Update() override;
};

}  // namespace game
