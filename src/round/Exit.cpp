#include "round/Exit.h"

#include "platform/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "round/WinOverlay.h"

namespace game {

void Exit::OnTriggerStart(platform::Collider2D& other) {
    platform::SceneObject& entered = other.sceneObject();
    if (entered.CompareTag("Enemy")) EnemyEntered(entered);
    if (entered.name == "Player") StartRoutine(PlayerEscape());
}

void Exit::EnemyEntered(platform::SceneObject& bot) {
    // NOTE: the bot's nickname and fade join here with the bot components.
    m_OnEnemyEscaped.Invoke();
}

platform::Routine Exit::PlayerEscape() {
    co_await platform::WaitSeconds{1};
    if (WinOverlay) WinOverlay->EndGame();
}

}  // namespace game
