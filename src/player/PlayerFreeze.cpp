#include "player/PlayerFreeze.h"

#include "platform/SceneObject.h"
#include "platform/tools/EventLog.h"

namespace game {

void PlayerFreeze::Freeze() {
    platform::EventLog::Write("ability", {{"who", sceneObject().name}, {"kind", "freeze"}});
    OnFreezeAbility.Invoke();
}

}  // namespace game
