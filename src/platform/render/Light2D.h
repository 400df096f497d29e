#pragma once
#include "platform/Color.h"
#include "platform/Component.h"

namespace platform {

/// A 2D point light: additive radial light over the darkness layer.
class Light2D : public Component {
public:
    Color color = Color::White();
    float intensity = 1;
    float innerRadius = 0;  ///< world units of full brightness
    float outerRadius = 3;  ///< world units where the light fades to nothing
    /// When set, the light's shape (its shadow outline against walls) is computed once, the first
    /// time it is drawn, and reused: for lamps that never move.
    bool computeOnce = false;
};

}  // namespace platform
