#pragma once
#include <cstdint>

#include "platform/physics/Physics2D.h"

namespace game {

/// The layer-membership test of the physics masks, for game code.
struct LayerExtensions {
    /// True when bit (layer mod 32) of `mask` is set.
    static bool Contains(uint32_t mask, int32_t layer) {
        return platform::Physics2D::LayerInMask(mask, layer);
    }
};

}  // namespace game
