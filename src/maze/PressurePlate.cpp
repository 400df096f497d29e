/*
 * Passes on trigger contacts from objects tagged Player or Enemy, logging each before raising its
 * event; no occupancy is kept, so two bodies on the plate mean two presses.
 */
#include "maze/PressurePlate.h"

#include "maze/TrapLog.h"
#include "platform/Random.h"
#include "platform/physics/Collider2D.h"

namespace game {
namespace {

bool IsCharacter(const platform::Collider2D& c) {
    return c.sceneObject().CompareTag("Player") || c.sceneObject().CompareTag("Enemy");
}

}  // namespace

void PressurePlate::OnEnable() {
    auto& tf = transform();
    platform::Vec3 p = tf.position() + offset;
    if (changePositionRandomly) {
        const float r1 = platform::Random::Value();
        const float r2 = platform::Random::Value();
        // Subtracting 0.5 centres the random shift on zero: 0.8 moves the plate by 0.3 and 0.2 by
        // -0.3.
        p = p + platform::Vec3{r1 - 0.5f, r2 - 0.5f, 0};
    }
    tf.SetPosition(p);
}

void PressurePlate::OnTriggerStart(platform::Collider2D& other) {
    if (!IsCharacter(other)) return;
    LogPlate(sceneObject(), true);
    OnPlatePressed.Invoke();
}

void PressurePlate::OnTriggerEnd(platform::Collider2D& other) {
    if (!IsCharacter(other)) return;
    LogPlate(sceneObject(), false);
    OnPlateReleased.Invoke();
}

}  // namespace game
