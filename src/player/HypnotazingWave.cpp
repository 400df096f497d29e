/*
 * A wave's life runs on three paths that start at creation: the body gets its velocity once, a
 * routine rescales it frame by frame, and the trigger callback decides what ends it.
 */
#include "player/HypnotazingWave.h"

#include "platform/Objects.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerStatus.h"

namespace game {

void HypnotazingWave::OnCreate() {
    StartRoutine(GrowthRoutine());
    // Only the growth stops after a second; the flight goes on until something stops it.
    if (auto* rb = GetComponent<platform::Rigidbody2D>()) rb->SetVelocity(transform().up() * Speed);
}

platform::Routine HypnotazingWave::GrowthRoutine() {
    float t = 0;
    while (t <= 1) {
        // Linear blend: with the default scales, t = 0.5 gives x = 0.1 + 0.9 * 0.5 = 0.55. Once t
        // passes 1 the wave keeps its last size.
        transform().SetLocalScale(startScale + (targetScale - startScale) * t);
        co_await platform::NextFrame{};
        t += platform::Time::deltaTime();
    }
}

void HypnotazingWave::OnTriggerStart(platform::Collider2D& other) {
    platform::SceneObject& o = other.sceneObject();
    // One bit per layer: layer 9 tests bit 1 << 9 = 512.
    if ((ObstaclesLayerMask & (1u << (o.layer % 32))) == 0) return;
    if (parent == &o) return;
    if (o.CompareTag("Player") || o.CompareTag("Enemy")) {
        if (auto* status = o.GetComponent<PlayerStatus>()) status->Hypnotize(HypnotizeTime);
    }
    // Walls and other plain objects on the mask end the wave too, not only characters.
    platform::Destroy(sceneObject());
}

}  // namespace game
