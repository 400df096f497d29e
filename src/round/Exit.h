#pragma once
// The exit in the centre room: bots that reach it fade out, the player who reaches it wins.
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace game {

class WinOverlay;

class Exit : public platform::Component {
public:
    /// Ends the round when the player escapes; may be unset (then the player's entry ends nothing).
    platform::Ref<game::WinOverlay> WinOverlay;
    /// Never invoked by the exit: the round's coins reach the wallet through the results screen.
    platform::Event<> m_OnPlayerEscaped;
    /// Invoked when a bot enters, after nickName is set.
    platform::Event<> m_OnEnemyEscaped;
    /// Nickname of the bot that escaped last.
    std::string nickName;

    /// A bot ("Enemy" tag) is announced and starts its fade; the object named "Player" (the
    /// name, not the tag) ends the round one second of game time later.
    void OnTriggerStart(platform::Collider2D& other) override;

private:
    void EnemyEntered(platform::SceneObject& bot);
    platform::Routine EndAfterEscape();
};

}  // namespace game
