#pragma once
#include "platform/Component.h"

namespace game {

/// Plays the particle burst on its own object when the character dies (wired to a death
/// event in the template).
class PlayerDeadExplosion : public platform::Component {
public:
    void OnPlayerDeath_Explosion();
};

}  // namespace game
