#pragma once
#include "platform/Component.h"
#include "platform/Event.h"

namespace game {

/// The freeze ability: its event starts the template's spray of freeze particles, and it holds
/// what each hit gives.
class PlayerFreeze : public platform::Component {
public:
    platform::Event<> OnFreezeAbility;
    /// Freeze time given to each character hit, seconds.
    float FreezeDuration = 5;
    /// Speed factor given to each character hit, above 0 and at most 1.
    float SpeedMultiplier = 0.3f;

    void Freeze();
};

}  // namespace game
