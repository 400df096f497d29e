#pragma once
#include "platform/Component.h"
#include "platform/Event.h"

namespace game {

/// The dash ability: an impulse along the character's facing.
class PlayerDash : public platform::Component {
public:
    /// Invoked after each dash, for the template's effects.
    platform::Event<> m_OnDash;
    /// Momentum added, mass x world units per second.
    float DashImpulse = 2;

    void Dash();
};

}  // namespace game
