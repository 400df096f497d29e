#include "player/PlayerHealth.h"

#include "platform/SceneObject.h"
#include "platform/tools/EventLog.h"
#include "player/PlayerRumble.h"
#include "scenes/WorldSound.h"

namespace game {

void PlayerHealth::Damage(int amount) {
    // Widened: a large hit on a low value must not wrap round to a healthy one.
    long long left = static_cast<long long>(health_) - amount;
    health_ = left > 0 ? static_cast<int>(left) : 0;
    platform::EventLog::Write(
        "damage", {{"who", sceneObject().name}, {"amount", amount}, {"health", health_}});
    // Only the player's own hurt is felt; a lethal hit buzzes once, as the death.
    if (health_ > 0 && amount > 0 && sceneObject().CompareTag("Player")) PlayerRumble("hit");
    OnHealthChanged.Invoke();
    if (health_ > 0) {
        PlayIfSeen("hit", transform().position());
        return;
    }
    OnDeath.Invoke();
    SetEnabled(false);
}

}  // namespace game
