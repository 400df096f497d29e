#include "scenes/TimeScaler.h"

#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/ui/Slider.h"

namespace game {

void TimeScaler::OnValueChange_TimeScale() {
    platform::Time::SetTimeScale(GetComponent<platform::Slider>()->value());
}

}  // namespace game
