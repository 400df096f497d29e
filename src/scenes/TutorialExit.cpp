#include "scenes/TutorialExit.h"

#include "platform/SceneObject.h"
#include "platform/physics/Collider2D.h"

namespace game {

void TutorialExit::OnTriggerStart(platform::Collider2D& other) {
    if (other.sceneObject().CompareTag("Enemy"))
        OnEnemyEscaped.Invoke();
    else if (other.sceneObject().CompareTag("Player"))
        OnPlayerEscaped.Invoke();
}

}  // namespace game
