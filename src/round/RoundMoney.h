#pragma once
// The round's coins: counted here while the round runs, copied into the round outcome at its end.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace game {

class Exit;

class RoundMoney : public platform::Component {
public:
    /// The scene's exit, once it has been found (looked up every frame until then).
    platform::Ref<Exit> exit;
    /// Invoked after every change of Money.
    platform::Event<> OnMoneyChanged;

    uint32_t Money() const { return money_; }

    /// Money += amount, wrapping modulo 2^32 (no clamp), then OnMoneyChanged.
    void ChangeMoney(int32_t amount);
    /// One coin; for scene wiring.
    void CoinPickUp() { ChangeMoney(1); }
    /// Moves the round's coins into the wallet one by one (0.2 s each). Listens to the exit's
    /// m_OnPlayerEscaped, which the exit never raises: the results screen banks the coins.
    void PlayerEscaped();

    void OnCreate() override;
    void Update() override;

private:
    platform::Routine Transfer();

    uint32_t money_ = 0;
    int framesSinceExitFound_ = -1;  // -1 until the exit is found
};

}  // namespace game
