/*
 * Logs and sounds the use, then fires the event; the freezing itself happens in
 * FreezeParticleSystem when particles hit.
 */
#include "player/PlayerFreeze.h"

#include "platform/SceneObject.h"
#include "platform/tools/EventLog.h"
#include "scenes/WorldSound.h"

namespace game {

void PlayerFreeze::Freeze() {
    platform::EventLog::Write("ability", {{"who", sceneObject().name}, {"kind", "freeze"}});
    PlayIfSeen("freeze", transform().position());
    OnFreezeAbility.Invoke();
}

}  // namespace game
