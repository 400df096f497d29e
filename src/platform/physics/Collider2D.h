#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/ColliderShape.h"

namespace platform {

class Rigidbody2D;

/// Base of the 2D colliders. A collider rides on the nearest `Rigidbody2D` on its object or
/// an ancestor, else on a static body of its own. Sizes and `offset` are in the object's local
/// units, scaled by its transform. It takes part in contacts and queries while it is active and
/// enabled and its body is simulated; switching it off or destroying it ends its trigger pairs
/// without calls. A pair forms when one side is a trigger and one side's body is dynamic. Start
/// and end calls come after the world step, in the step whose end poses changed the overlap;
/// they go to every component of both sides' objects (disabled ones included), and of the
/// body's object when the body sits on an ancestor, each given the other side's collider.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    /// A trigger reports overlaps and blocks nothing.
    void SetTrigger(bool trigger);

    Vec2 offset() const { return offset_; }
    /// Centre of the shape in the object's local units.
    void SetOffset(Vec2 offset);

    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    /// The body this collider rides on; null when it rides on a static body of its own.
    Rigidbody2D* attachedRigidbody() const;

    /// The shape in world space as the transform stands now (not as of the last step).
    ColliderShape worldShape() const;
    /// World-space box around the shape as the transform stands now.
    Bounds bounds() const { return worldShape().bounds(); }
    /// Nearest point of the shape to `point`; `point` itself when it lies inside.
    Vec2 ClosestPoint(Vec2 point) const { return worldShape().ClosestPoint(point); }
    bool OverlapPoint(Vec2 point) const { return worldShape().Contains(point); }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider2D() : Component(EngineKind::Collider2D) {}
    /// The shape in local units, centred on `offset()`, before any scaling.
    virtual ColliderShape LocalShape() const = 0;
    /// Subclasses call this after changing their size.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class TriggerTracker;
    friend class OverlapArea;  // answers in collider order, as the world does

    bool isTrigger_ = false;
    Vec2 offset_;
    // Top-down play: characters should slide along walls, not roll or stick.
    float friction_ = 0;
    float bounciness_ = 0;

    int slot_ = -1;           // record in the physics world while enabled
    uint32_t physicsId_ = 0;  // stable order of pairs and query results; 0 until first enabled
    uint32_t pairEpoch_ = 0;  // bumped when its pairs end silently
};

}  // namespace platform
