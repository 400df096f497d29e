#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

namespace game {

class CooldownTimer;
class PlayerAbility;

/// Starts the ability button's countdown with the player's own cooldown (wired to the button).
class AbilityCooldown : public platform::Component {
public:
    platform::Ref<CooldownTimer> _cooldownTimer;
    /// Overwritten at each use with the player's cooldown, seconds.
    float AbilityCooldownTime = 0;
    /// The player's ability, looked up on first use.
    platform::Ref<PlayerAbility> _player;

    void Cooldown();
};

}  // namespace game
