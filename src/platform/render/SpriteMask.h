#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/render/Registry.h"

namespace platform {

/// A rectangle of `size` world units (at scale 1) at its object's transform inside which
/// sprites with VisibleInsideMask show and sprites with VisibleOutsideMask hide.
class SpriteMask : public Component, public RegistryEntry {
public:
    Vec2 size{1, 1};

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
