#pragma once
// Hit points of any character, with change and death events.
#include "platform/Component.h"
#include "platform/Event.h"

namespace game {

class PlayerHealth : public platform::Component {
public:
    /// Per character template; also the shop's health stat and the results' health bonus.
    int MaxHealth = 30;

    platform::Event<> OnHealthChanged;
    /// Invoked when Damage brings Health to 0 or below (again on every later Damage at 0).
    platform::Event<> OnDeath;

    /// Never negative after Damage.
    int Health() const { return health_; }

    /// Loses `amount` hit points. A lethal hit leaves exactly 0, invokes OnHealthChanged, then
    /// OnDeath, then disables this component (which does not stop later Damage calls).
    void Damage(int amount);
    /// Health back to MaxHealth; no event.
    void Revive() { health_ = MaxHealth; }

    void OnCreate() override { health_ = MaxHealth; }

private:
    int health_ = 30;
};

}  // namespace game
