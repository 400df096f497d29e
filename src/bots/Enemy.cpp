/*
 * Keeps a bot's nickname and the label showing it in step.
 */
#include "bots/Enemy.h"

#include "platform/ui/Text.h"

namespace game {

void Enemy::SetNickName(const std::string& name) {
    if (NickNameLabel) NickNameLabel->text = name;
    NickName = name;
}

}  // namespace game
