#include "round/Coin.h"

#include <string>

#include "bots/Enemy.h"
#include "platform/Objects.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Collider2D.h"
#include "platform/tools/EventLog.h"
#include "round/CoinSpawn.h"
#include "round/RoundMoney.h"

namespace game {
namespace {

/// The bot's nickname, or its object's name for a bot without one.
std::string BotName(const platform::SceneObject& bot) {
    auto* enemy = bot.GetComponent<Enemy>();
    return enemy ? enemy->NickName : bot.name;
}

}  // namespace

void Coin::OnTriggerStart(platform::Collider2D& other) {
    // Destroying waits for the frame's end; a second toucher in the same step takes nothing.
    if (taken_) return;
    platform::SceneObject& toucher = other.sceneObject();
    const bool byPlayer = toucher.CompareTag("Player");
    if (!byPlayer && !toucher.CompareTag("Enemy")) return;
    taken_ = true;
    if (byPlayer) {
        platform::Audio::Play("coin");
        CoinSpawn->CoinPickUp();
    }
    if (platform::EventLog::IsOpen()) {
        auto* money = platform::FindObjectOfType<RoundMoney>();
        platform::EventLog::Write(
            "coin", {{"by", byPlayer ? std::string("player") : BotName(toucher)},
                     {"roundMoney", money ? nlohmann::ordered_json(money->Money()) : nullptr}});
    }
    platform::Destroy(sceneObject());
}

}  // namespace game
