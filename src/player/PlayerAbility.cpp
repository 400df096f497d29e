#include "player/PlayerAbility.h"

#include "platform/SceneObject.h"

namespace game {

void PlayerAbility::UseAbility() {
    // A switched-off character cannot run the cooldown that would give the ability back.
    if (!available_ || !sceneObject().activeInHierarchy()) return;
    available_ = false;
    OnButtonClicked.Invoke();
    StartRoutine(CooldownRoutine(abilityCooldown));
}

platform::Routine PlayerAbility::CooldownRoutine(float seconds) {
    co_await platform::WaitSeconds{seconds};
    available_ = true;
}

void PlayerAbility::OnDisable() {
    StopAllRoutines();
    available_ = true;
}

}  // namespace game
