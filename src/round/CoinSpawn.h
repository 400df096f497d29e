#pragma once
// A coin spot of a maze cell: a group of coins, kept only in dead ends and turned to face in.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace game {

class CellScript;
class RoundMoney;

class CoinSpawn : public platform::Component {
public:
    platform::Ref<CellScript> cell;
    platform::Ref<game::RoundMoney> RoundMoney;  ///< found at creation
    platform::Ref<platform::SceneObject> Coins;
    platform::Ref<platform::SceneObject> BoostBox;
    float Chance = 0.8f;  ///< probability that the spot keeps its coins

    void OnCreate() override;
    /// Settles the spot once the cell's walls are final: the box always goes; with
    /// probability 1 - Chance the coins are switched off; otherwise a dead end keeps them,
    /// turned so that the spot's up axis points from the open side to the back wall, and any
    /// other cell loses the whole spot. A spot that stays is switched on.
    void Setup();
    /// One coin of this spot was picked up by the player.
    void CoinPickUp();

private:
    void Stay();
};

}  // namespace game
