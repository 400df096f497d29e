#include "player/PlayerDeadExplosion.h"

#include "platform/SceneObject.h"
#include "platform/render/ParticleSystem.h"

namespace game {

void PlayerDeadExplosion::OnPlayerDeath_Explosion() {
    if (auto* particles = GetComponent<platform::ParticleSystem>()) {
        // A burst at the character's place; a second death replays it from the start.
        particles->Stop();
        particles->Play();
    }
}

}  // namespace game
