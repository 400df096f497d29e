/*
 * Sorts what enters the exit into bots, announced through an event and sent to fade, and the
 * player, whose entry leads to the win overlay after a delay.
 */
#include "round/Exit.h"

#include "bots/Enemy.h"
#include "bots/PlayerEscape.h"
#include "platform/SceneObject.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Collider2D.h"
#include "player/PlayerStatus.h"
#include "round/WinOverlay.h"

namespace game {

void Exit::OnTriggerStart(platform::Collider2D& other) {
    platform::SceneObject& entered = other.sceneObject();
    if (entered.CompareTag("Enemy")) EnemyEntered(entered);
    if (entered.name == "Player") {
        platform::Audio::Play("escape");
        StartRoutine(EndAfterEscape());
    }
}

void Exit::EnemyEntered(platform::SceneObject& bot) {
    // A fading bot that wanders out and back in has been announced already.
    if (auto* escape = bot.GetComponent<game::PlayerEscape>(); escape && escape->IsEscaped) return;
    // The event carries no argument, so the name must be in the field before Invoke.
    if (auto* enemy = bot.GetComponent<Enemy>()) nickName = enemy->NickName;
    m_OnEnemyEscaped.Invoke();
    if (auto* status = bot.GetComponent<PlayerStatus>()) status->Escape();
}

platform::Routine Exit::EndAfterEscape() {
    // Entering again within this second starts another routine, but EndRound ignores the later
    // ending.
    co_await platform::WaitSeconds{1};
    if (WinOverlay) WinOverlay->EndGame();
}

}  // namespace game
