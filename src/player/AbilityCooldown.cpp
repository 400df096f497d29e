#include "player/AbilityCooldown.h"

#include "platform/Objects.h"
#include "player/CooldownTimer.h"
#include "player/PlayerAbility.h"

namespace game {

void AbilityCooldown::Cooldown() {
    if (!_player) {
        if (platform::SceneObject* player = platform::FindWithTag("Player"))
            _player = player->GetComponent<PlayerAbility>();
    }
    if (!_player || !_cooldownTimer) return;
    AbilityCooldownTime = _player->abilityCooldown;
    _cooldownTimer->CooldownTimerSet(AbilityCooldownTime);
}

}  // namespace game
