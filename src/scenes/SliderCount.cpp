#include "scenes/SliderCount.h"

#include "platform/Time.h"
#include "platform/ui/Slider.h"

namespace game {

void SliderCount::OnEnable() {
    StartRoutine(CountDown());
}

void SliderCount::OnDisable() {
    StopAllRoutines();
}

platform::Routine SliderCount::CountDown() {
    float t = time;
    while (t > 0) {
        slider->SetValue(t / time);
        co_await platform::NextFrame{};
        t -= platform::Time::deltaTime();
    }
    OnCountDownComplete.Invoke();
}

}  // namespace game
