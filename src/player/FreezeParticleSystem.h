#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

namespace game {

class PlayerFreeze;

/// On the freeze spray's emitter: a particle that hits another character freezes it.
class FreezeParticleSystem : public platform::Component {
public:
    /// The emitting character, never frozen by its own spray.
    platform::Ref<platform::SceneObject> parent;
    /// The emitter's freeze settings.
    platform::Ref<game::PlayerFreeze> PlayerFreeze;

    void OnParticleHit(platform::SceneObject& other) override;
};

}  // namespace game
