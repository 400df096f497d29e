#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

namespace game {

class CoinSpawn;

/// One coin: the player's touch pays one coin into the round's money, a bot's only takes it away.
class Coin : public platform::Component {
public:
    platform::Ref<game::CoinSpawn> CoinSpawn;

    void OnTriggerStart(platform::Collider2D& other) override;

private:
    bool taken_ = false;
};

}  // namespace game
