#pragma once
#include "platform/Component.h"

namespace game {

/// Sets the time scale from the slider on its own object.
class TimeScaler : public platform::Component {
public:
    /// Wired to the slider's value-changed event.
    void OnValueChange_TimeScale();
};

}  // namespace game
