#pragma once
// A bot's identity in the race: its nickname, the label showing it, its money.
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Text;
}

namespace game {

class Enemy : public platform::Component {
public:
    std::string NickName = "Enemy";
    /// World-space label above the bot (scene-set in the bot template).
    platform::Ref<platform::Text> NickNameLabel;

    int32_t Money() const { return money_; }
    /// For scene-wired events; no game code pays bots.
    void AddMoney(int32_t amount) { money_ += amount; }
    /// Shows `name` on the label, then takes it as the bot's name.
    void SetNickName(const std::string& name);

private:
    int32_t money_ = 0;
};

}  // namespace game
