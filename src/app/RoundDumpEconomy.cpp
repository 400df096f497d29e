#include "app/RoundDump.h"

#include "platform/Objects.h"
#include "platform/ui/Text.h"
#include "round/Coin.h"
#include "round/DieOverlay.h"
#include "round/InfoHolder.h"
#include "round/RoundMoney.h"
#include "round/RoundMoneyUI.h"

namespace app {
namespace {

Json Outcome(const game::InfoHolder* holder) {
    if (!holder) return nullptr;
    return {{"playerState", game::PlayerTypeName(holder->playerState)}, {"money", holder->Money}};
}

}  // namespace

void DumpEconomy(Json& out) {
    auto* roundMoney = platform::FindObjectOfType<game::RoundMoney>();
    auto* holder = platform::FindObjectOfType<game::InfoHolder>();
    if (!roundMoney && !holder) {
        out["round"] = nullptr;  // neither a round nor its outcome in this scene
        return;
    }
    auto* labelOwner = platform::FindObjectOfType<game::RoundMoneyUI>();
    auto* label = labelOwner ? labelOwner->GetComponent<platform::Text>() : nullptr;
    auto* overlay = platform::FindObjectOfType<game::DieOverlay>();
    Json round = Json::object();
    round["roundMoney"] = roundMoney ? Json(roundMoney->Money()) : Json(nullptr);
    round["label"] = label ? Json(label->text) : Json(nullptr);
    // Coins still lying in the maze: switched-off spots and taken coins do not count.
    round["coinsLeft"] =
        roundMoney ? Json(platform::FindObjectsOfType<game::Coin>().size()) : Json(nullptr);
    round["offerShown"] = overlay ? Json(overlay->OfferShown()) : Json(nullptr);
    round["adUsed"] = overlay ? Json(overlay->_adUsed) : Json(nullptr);
    round["infoHolder"] = Outcome(holder);
    out["round"] = std::move(round);
}

}  // namespace app
