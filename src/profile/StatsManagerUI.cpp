#include "profile/StatsManagerUI.h"

#include "platform/SceneObject.h"
#include "player/PlayerAbility.h"
#include "player/PlayerControls.h"
#include "player/PlayerHealth.h"

namespace game {

void StatsManagerUI::ChangeStats() {
    if (platform::SceneObject* c = Character.get()) {
        // Shop items hold their character beneath them; the model view is the character.
        if (auto* health = c->GetComponentInChildren<PlayerHealth>(true))
            Health = health->MaxHealth;
        if (auto* controls = c->GetComponentInChildren<PlayerControls>(true))
            Speed = controls->ForceApplied;
        if (auto* ability = c->GetComponentInChildren<PlayerAbility>(true))
            SpellCooldown = ability->abilityCooldown;
    }
    if (HealthStat) HealthStat->ChangeStat(static_cast<float>(Health));
    if (SpeedStat) SpeedStat->ChangeStat(Speed);
    if (CooldownStat) CooldownStat->ChangeStat(SpellCooldown);
}

}  // namespace game
