#include "scenes/PauseOverlay.h"

#include "scenes/TimeScale.h"

namespace game {

void PauseOverlay::OnEnable() {
    SetTimeScale(0, "PauseOverlay");
}

void PauseOverlay::OnDisable() {
    SetTimeScale(1, "PauseOverlay");
}

}  // namespace game
