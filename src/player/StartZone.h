#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

namespace game {

/// A trigger area that switches its timer object on the first time anything leaves it, player
/// or bot, and then removes itself.
class StartZone : public platform::Component {
public:
    platform::Ref<platform::SceneObject> timer;

    void OnTriggerEnd(platform::Collider2D& other) override;
};

}  // namespace game
