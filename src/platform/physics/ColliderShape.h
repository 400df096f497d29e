#pragma once
// Collider geometry without the physics engine: where a shape is, how big, its bounds and
// nearest points. Used by the colliders' own queries and to place shapes in their bodies.
#include <cstdint>

#include "platform/Math.h"
#include "platform/physics/Bounds.h"

namespace platform {

class SceneObject;

/// Placement of an object in some frame of reference: origin, rotation about z (degrees),
/// scale.
struct Frame2D {
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};

    bool operator==(const Frame2D&) const = default;
};

/// A circle or a box placed in some frame of reference (the world, or its body's frame).
struct ColliderShape {
    enum class Kind { Circle, Box };

    /// Extents at or below this (world units) touch nothing.
    static constexpr float kMinExtent = 1e-5f;

    Kind kind = Kind::Circle;
    Vec2 center;
    float angle = 0;   ///< degrees; boxes only
    Vec2 halfSize;     ///< boxes only
    float radius = 0;  ///< circles only

    /// A shape described in its object's local units (centre = offset), placed into `frame`
    /// and scaled by `sizeScale`: circles by the larger of |x| and |y|, boxes per axis.
    static ColliderShape Place(const ColliderShape& local, const Frame2D& frame, Vec2 sizeScale);

    /// Too small to touch anything.
    bool Degenerate() const;
    float Area() const;
    /// Rotational inertia per unit mass about the frame's origin.
    float InertiaPerMass() const;
    Bounds bounds() const;
    /// Nearest point of the shape to `p`; `p` itself when inside.
    Vec2 ClosestPoint(Vec2 p) const;
    /// Edges included.
    bool Contains(Vec2 p) const;

    bool operator==(const ColliderShape&) const = default;
};

/// The object's world frame (position, rotation, lossy scale), from one walk up its parents.
Frame2D WorldFrame(const SceneObject& o);
/// The object's frame in `ancestor`'s local space (the ancestor's own transform excluded).
Frame2D FrameRelativeTo(const SceneObject& o, const SceneObject& ancestor);
/// Changes whenever the chain of parents above `o` changes.
uint64_t ParentChainSignature(const SceneObject& o);

}  // namespace platform
