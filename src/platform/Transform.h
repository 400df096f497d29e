#pragma once
#include "platform/Math.h"

namespace platform {

class SceneObject;

/// Position, rotation and scale of a scene object relative to its parent. The game turns
/// objects only about z; world values are derived through the parent chain.
class Transform {
public:
    Vec3 localPosition;
    Vec3 localEulerAngles;  ///< degrees; only z takes part in the world transform
    Vec3 localScale = Vec3::One();

    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    SceneObject& sceneObject() const { return *owner_; }
    Transform* parent() const;
    int childCount() const;
    Transform& GetChild(int index) const;
    /// Re-parents the object (null: to its scene's root). Keeps the world pose by default.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    /// Moves the object to the front of its parent's children (or its scene's roots).
    void SetAsFirstSibling();

    Vec3 position() const;
    void SetPosition(Vec3 world);
    /// World rotation about z, degrees.
    float rotationZ() const;
    void SetRotationZ(float worldDegrees);
    Vec3 eulerAngles() const { return {0, 0, rotationZ()}; }
    /// Product of the scales down the chain.
    Vec3 lossyScale() const;
    /// World directions of the local x and y axes.
    Vec2 right() const;
    Vec2 up() const;
    void SetUp(Vec2 direction) { SetRotationZ(mathf::FacingAngle(direction)); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec2 TransformDirection(Vec2 local) const;
    Vec2 InverseTransformDirection(Vec2 world) const;

private:
    SceneObject* owner_;
};

}  // namespace platform
