#pragma once
// The maze's exit. The banner reads the name of the bot that escaped last.
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"

namespace game {

class Exit : public platform::Component {
public:
    /// Nickname of the bot that reached the exit last.
    std::string nickName;
    /// Invoked right after `nickName` is set.
    platform::Event<> m_OnEnemyEscaped;
};

}  // namespace game
