#pragma once
// Game-facing 2D physics queries and settings. Queries take a 32-bit layer mask: a collider
// counts when bit (its object's layer mod 32) is set. Triggers are found like solid colliders.
// Results come in collider order (the order in which colliders were first switched on).
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Math.h"
#include "platform/physics/RayHit.h"

namespace platform {

class Collider2D;

class Physics2D {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    /// Whether `layer` belongs to `mask`: bit (layer mod 32), as every mask here is read.
    static constexpr bool LayerInMask(uint32_t mask, int layer) {
        return (mask >> (static_cast<unsigned>(layer) & 31u)) & 1u;
    }

    /// Nearest collider on `layerMask` along the ray from `origin` in `direction` (any length,
    /// not zero) up to `distance` world units. A collider that contains the origin is not hit.
    static RayHit Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask);
    /// As above into `result`, keeping the references it holds that already name the hit's
    /// targets: for a ray cast every step whose answer seldom changes.
    static void Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                        RayHit& result);
    /// Several rays from one origin, of one length, against one mask: into hits[i] exactly
    /// what Raycast(origin, directions[i], distance, layerMask, hits[i]) would leave there
    /// (the same collider, point, fraction and normal, ties included), for less than the
    /// separate casts cost. Casts as many rays as both spans hold.
    static void Raycasts(Vec2 origin, std::span<const Vec2> directions, float distance,
                         uint32_t layerMask, std::span<RayHit> hits);

    /// Every collider on `layerMask` overlapping the circle; touching counts. Allocates the
    /// returned vector: in per-step code use the overload below.
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask);
    /// As above into `results` (cleared first, its storage reused); returns the count.
    static int OverlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& results,
                                uint32_t layerMask);
    /// The first collider on `layerMask` overlapping the circle, or null.
    static Collider2D* OverlapCircle(Vec2 center, float radius, uint32_t layerMask);
    /// The first collider on `layerMask` overlapping the unrotated box, or null.
    static Collider2D* OverlapBox(Vec2 center, Vec2 size, uint32_t layerMask);
    /// Every collider on `layerMask` overlapping the unrotated box, into `results`.
    static int OverlapBoxAll(Vec2 center, Vec2 size, std::vector<Collider2D*>& results,
                             uint32_t layerMask);

    /// Layer collision matrix (layers 0..31; every pair collides at first). Ignored pairs
    /// neither block each other nor make trigger calls; queries do not use the matrix.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    /// The layers that colliders on `layer` collide with.
    static uint32_t GetLayerCollisionMask(int layer);

    /// Pushes transform changes made since the last step into the simulation now, for queries
    /// that must see objects where they were just moved.
    static void SyncTransforms();
};

}  // namespace platform
