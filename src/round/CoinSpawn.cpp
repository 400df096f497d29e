#include "round/CoinSpawn.h"

#include "maze/CellScript.h"
#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/Random.h"
#include "round/RoundMoney.h"

namespace game {

void CoinSpawn::OnCreate() {
    RoundMoney = platform::FindObjectOfType<game::RoundMoney>();
}

void CoinSpawn::Setup() {
    const bool up = cell->up, right = cell->right, down = cell->down, left = cell->left;
    if (BoostBox) platform::Destroy(*BoostBox);
    if (platform::Random::Value() >= Chance) {
        if (Coins) Coins->SetActive(false);
        Stay();
        return;
    }
    const int code = (up ? 1 : 0) | (right ? 2 : 0) | (down ? 4 : 0) | (left ? 8 : 0);
    switch (code) {
        case 7:
            transform().SetLocalRotationZ(-90);
            break;  // open to the left
        case 11:
            transform().SetLocalRotationZ(0);
            break;  // open below
        case 13:
            transform().SetLocalRotationZ(90);
            break;  // open to the right
        case 14:
            transform().SetLocalRotationZ(180);
            break;  // open above
        default:
            platform::Destroy(sceneObject());
            return;  // not a dead end
    }
    Stay();
}

void CoinSpawn::Stay() {
    // The cell template keeps its spots switched off until they are settled.
    sceneObject().SetActive(true);
}

void CoinSpawn::CoinPickUp() {
    // The round money may be created after the maze's cells (the scene's order decides).
    if (!RoundMoney) RoundMoney = platform::FindObjectOfType<game::RoundMoney>();
    if (!RoundMoney) {
        platform::Log::Error("CoinSpawn: a coin was picked up with no RoundMoney in the scene");
        return;
    }
    RoundMoney->ChangeMoney(1);
}

}  // namespace game
