#pragma once
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace platform {
class Slider;
}

namespace game {

/// A slider that empties over `time` seconds of scaled time from each enabling; disabling
/// cuts the countdown short without firing.
class SliderCount : public platform::Component {
public:
    float time = 5;
    platform::Ref<platform::Slider> slider;
    platform::Event<> OnCountDownComplete;

    void OnEnable() override;
    void OnDisable() override;

private:
    platform::Routine CountDown();
};

}  // namespace game
