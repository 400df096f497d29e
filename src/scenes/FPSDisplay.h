#pragma once
#include <string>

#include "platform/Component.h"

namespace game {

/// A smoothed frame-time readout across the top of the screen.
class FPSDisplay : public platform::Component {
public:
    float deltaTime = 0;  ///< smoothed real frame duration, seconds

    void Update() override;
    void OnImmediateGui() override;

    /// "33.3 ms (30 fps)" for 1/30 s; a duration of 0 reads "0.0 ms (0 fps)".
    static std::string Format(float seconds);
};

}  // namespace game
