#pragma once
#include "platform/Component.h"

namespace game {

/// Stops scaled time while it is shown; hiding it always resumes at normal speed.
class PauseOverlay : public platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
