#pragma once
#include <cstdint>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/render/Registry.h"

namespace platform {

/// A 2D point light: additive radial light over the darkness layer (see AmbientLight2D).
class Light2D : public Component, public RegistryEntry {
public:
    Color color = Color::White();
    float intensity = 1;
    float innerRadius = 0;  ///< world units of full brightness
    float outerRadius = 3;  ///< world units where the light fades to nothing
    /// When set, the light's shape (its shadow outline against walls) is computed once, the first
    /// time it is drawn, and reused: for lamps that never move.
    bool computeOnce = false;
    /// Physics layers whose colliders cast shadows; 0 lights a plain disc.
    uint32_t shadowMask = 0;
    /// Rays of the shadow outline, evenly spread around the light.
    int shadowRays = 96;
    /// Lights only inside sprite masks (the view cone): a lamp the player cannot see from
    /// where they stand lights nothing they can see.
    bool insideMaskOnly = false;

    void OnEnable() override;
    void OnDisable() override;

    /// The lit outline in world space, around the light's position: the disc's edge, pulled in
    /// where a shadow caster stands. Recomputed on each call unless `computeOnce` keeps the
    /// first result.
    const std::vector<Vec2>& Outline();

private:
    std::vector<Vec2> outline_;
    bool outlineKept_ = false;
};

/// The darkness layer: while one is enabled, the world is drawn multiplied by `color` plus the
/// lights (and the meshes marked as lighting). White means no darkness.
class AmbientLight2D : public Component, public RegistryEntry {
public:
    Color color{0.12f, 0.12f, 0.16f, 1};

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
