#include "scenes/TimeScaler.h"

#include "platform/SceneObject.h"
#include "platform/ui/Slider.h"
#include "scenes/TimeScale.h"

namespace game {

void TimeScaler::OnValueChange_TimeScale() {
    SetTimeScale(GetComponent<platform::Slider>()->value(), "TimeScaler");
}

}  // namespace game
