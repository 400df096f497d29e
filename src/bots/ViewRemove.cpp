/*
 * Adds up fixed step lengths and destroys the object past the limit.
 */
#include "bots/ViewRemove.h"

#include "platform/Objects.h"
#include "platform/Time.h"

namespace game {

void ViewRemove::PhysicsStep() {
    timer += platform::Time::fixedDeltaTime();
    if (timer > removeTime) platform::Destroy(sceneObject());
}

}  // namespace game
