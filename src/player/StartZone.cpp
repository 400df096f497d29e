#include "player/StartZone.h"

#include "platform/Objects.h"
#include "platform/SceneObject.h"

namespace game {

void StartZone::OnTriggerEnd(platform::Collider2D& other) {
    if (timer) timer->SetActive(true);
    // Destroyed, the zone hears of no later exit.
    platform::Destroy(sceneObject());
}

}  // namespace game
