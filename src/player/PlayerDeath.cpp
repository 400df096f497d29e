/*
 * Both ways to die meet in Die, which reports the death and then hides the character; Death alone
 * asks PlayerStatus first. Show serves hiding and revival alike, so what a death switches off,
 * Revive switches on again.
 */
#include "player/PlayerDeath.h"

#include "platform/SceneObject.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tools/EventLog.h"
#include "player/PlayerControls.h"
#include "player/PlayerRumble.h"
#include "player/PlayerStatus.h"
#include "scenes/WorldSound.h"

namespace game {

void PlayerDeath::Death() {
    auto* status = GetComponent<PlayerStatus>();
    // A character without a PlayerStatus counts as vulnerable.
    if (status && status->Invul()) return;
    Die("Death");
}

void PlayerDeath::DeathImmediate() {
    Die("DeathImmediate");
}

void PlayerDeath::Die(const char* cause) {
    platform::EventLog::Write("death", {{"who", sceneObject().name}, {"cause", cause}});
    PlayerRumble("death");
    PlayIfSeen("death", transform().position());
    // Listeners run before the character is hidden, so they still find its sprite, steering and
    // collider as they were.
    m_OnPlayerDeath.Invoke();
    Show(false);
}

void PlayerDeath::Revive() {
    Show(true);
}

void PlayerDeath::Show(bool shown) {
    if (auto* sprite = GetComponent<platform::SpriteRenderer>()) sprite->SetEnabled(shown);
    if (auto* controls = GetComponent<PlayerControls>()) controls->SetEnabled(shown);
    if (auto* collider = GetComponent<platform::CircleCollider2D>()) collider->SetEnabled(shown);
    if (auto* body = GetComponent<platform::Rigidbody2D>()) body->SetSimulated(shown);
}

}  // namespace game
