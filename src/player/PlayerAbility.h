#pragma once
// The one ability of any character, player or bot: a cooldown and the effect event that the
// template wires to a dash, a freeze spray or hypnotising waves.
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Routine.h"

namespace game {

class PlayerAbility : public platform::Component {
public:
    /// Seconds after a use before the ability is available again; the shop's cooldown stat.
    float abilityCooldown = 10;
    /// Only whether the player's ability button is shown.
    bool hasAbility = false;
    /// The ability's effect.
    platform::Event<> OnButtonClicked;

    /// False during the cooldown.
    bool AbilityAvailable() const { return available_; }

    /// Fires the ability and starts its cooldown; does nothing while cooling down.
    void UseAbility();

    /// The cooldown stops with the object: it ends here as if its time ran out, so a character
    /// stored mid-cooldown comes back with its ability.
    void OnDisable() override;

private:
    platform::Routine CooldownRoutine(float seconds);
    bool available_ = true;
};

}  // namespace game
