#pragma once
#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {

class Collider2D;
class Rigidbody2D;
class SceneObject;

/// What a 2D ray cast met. Holds weak references, so a result may be kept across steps: its
/// collider and objects read as null once destroyed.
struct RayHit {
    bool hit = false;
    Vec2 point;          ///< where the ray met the collider's surface, world units
    Vec2 normal;         ///< surface normal at `point`
    float distance = 0;  ///< from the ray's origin to `point`
    float fraction = 0;  ///< `distance` over the ray's length
    Ref<Collider2D> collider;
    Ref<Rigidbody2D> rigidbody;  ///< the body the collider rides on; null for a static collider
    Ref<SceneObject> hitObject;  ///< the body's object, else the collider's own

    explicit operator bool() const { return hit; }
};

}  // namespace platform
