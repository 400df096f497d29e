/*
 * Pushes the character once along its local up axis, then reports the dash to the log, the sound
 * and the listeners; without a rigid body only the push is skipped.
 */
#include "player/PlayerDash.h"

#include "platform/SceneObject.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tools/EventLog.h"
#include "scenes/WorldSound.h"

namespace game {

void PlayerDash::Dash() {
    if (auto* rb = GetComponent<platform::Rigidbody2D>())
        rb->AddForce(transform().up() * DashImpulse, platform::ForceMode2D::Impulse);
    platform::EventLog::Write("ability", {{"who", sceneObject().name}, {"kind", "dash"}});
    PlayIfSeen("dash", transform().position());
    m_OnDash.Invoke();
}

}  // namespace game
