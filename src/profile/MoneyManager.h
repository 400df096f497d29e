#pragma once
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"

namespace game {

/// The wallet: the player's money between rounds. It lives on the profile object (tagged
/// "MoneyManager"), so it survives every scene load with the profile.
class MoneyManager : public platform::Component {
public:
    /// Invoked after every AddMoney and every accepted SpendMoney, zero amounts included.
    platform::Event<> OnMoneyChanged;
    uint32_t _money = 0;  ///< the scene's value until SetMoney runs

    uint32_t Money() const { return _money; }
    /// Adds `amount`; the amount stops at the largest unsigned 32-bit value instead of
    /// wrapping round to nothing.
    void AddMoney(uint32_t amount);
    /// Takes `amount` when the wallet holds at least that much; otherwise changes nothing,
    /// notifies no one and logs the error "Negative Money!!! " with Describe().
    void SpendMoney(uint32_t amount);
    /// Copies the profile's Money (object "Data"), without notifying.
    void SetMoney();
    /// Wired in the scene: one coin.
    void OnCoinPickUp() { AddMoney(1); }

    /// The wallet in words, for the log.
    std::string Describe() const;
};

}  // namespace game
