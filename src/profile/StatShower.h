#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Slider.h"

namespace game {

/// One stat of the shop as a bar; the bar's range is content.
class StatShower : public platform::Component {
public:
    platform::Ref<platform::Slider> slider;

    void ChangeStat(float value) {
        if (slider) slider->SetValue(value);
    }
};

}  // namespace game
