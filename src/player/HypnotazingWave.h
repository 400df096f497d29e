#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace game {

/// One hypnotising wave: it grows for a second while it flies straight on, and ends at the
/// first thing on its mask it touches, hypnotising it when that is a character.
class HypnotazingWave : public platform::Component {
public:
    /// Local scale at t = 0 and at t = 1 second.
    platform::Vec3 startScale{0.1f, 0.1f, 1};
    platform::Vec3 targetScale{1, 1, 1};
    /// Travel speed, world units per second.
    float Speed = 0.3f;
    /// Hypnosis time given to a character it touches, seconds.
    float HypnotizeTime = 5;
    /// The layers it reacts to; a character outside it is passed through.
    uint32_t ObstaclesLayerMask = 0;
    /// The emitting character, set right after the wave is created; never affected.
    platform::Ref<platform::SceneObject> parent;

    void OnCreate() override;
    void OnTriggerStart(platform::Collider2D& other) override;

private:
    platform::Routine GrowthRoutine();
};

}  // namespace game
