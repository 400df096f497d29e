#include "player/FreezeParticleSystem.h"

#include "platform/SceneObject.h"
#include "player/PlayerFreeze.h"
#include "player/PlayerStatus.h"

namespace game {

void FreezeParticleSystem::OnParticleHit(platform::SceneObject& other) {
    if (parent == &other) return;
    if (!other.CompareTag("Enemy") && !other.CompareTag("Player")) return;
    auto* status = other.GetComponent<PlayerStatus>();
    if (!status || !PlayerFreeze) return;
    // Every particle that hits calls again; a frozen character only has its time renewed.
    status->Freeze(PlayerFreeze->FreezeDuration, PlayerFreeze->SpeedMultiplier);
}

}  // namespace game
