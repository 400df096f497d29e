#include "scenes/PauseOverlay.h"

#include "platform/Time.h"

namespace game {

void PauseOverlay::OnEnable() {
    platform::Time::SetTimeScale(0);
}

void PauseOverlay::OnDisable() {
    platform::Time::SetTimeScale(1);
}

}  // namespace game
