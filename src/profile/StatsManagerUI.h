#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "profile/StatShower.h"

namespace game {

/// Shows a character's health, speed and ability cooldown on three bars.
class StatsManagerUI : public platform::Component {
public:
    int32_t Health = 10;
    float Speed = 10;
    float SpellCooldown = 10;
    /// The character whose stats are shown: a character copy, or a shop item holding one.
    platform::Ref<platform::SceneObject> Character;
    platform::Ref<StatShower> HealthStat;
    platform::Ref<StatShower> SpeedStat;
    platform::Ref<StatShower> CooldownStat;

    /// Reads the three stats from Character's components (on it or beneath it) and shows
    /// them. A stat whose component is missing keeps its last value.
    void ChangeStats();
};

}  // namespace game
