#pragma once
// The player's death and revival: the character is hidden, not destroyed, so that the death
// overlay can bring it back.
#include "platform/Component.h"
#include "platform/Event.h"

namespace game {

class PlayerDeath : public platform::Component {
public:
    /// The death overlay listens here (added at spawn); so does the explosion.
    platform::Event<> m_OnPlayerDeath;

    /// Dies unless the character is invulnerable.
    void Death();
    /// Dies even if invulnerable (the shrinking zone).
    void DeathImmediate();
    /// Shows the character again: sprite, steering, collider and body back on.
    void Revive();

private:
    void Die(const char* cause);
    /// Switches the sprite, steering and collider to `shown` and the body's simulation with it.
    void Show(bool shown);
};

}  // namespace game
