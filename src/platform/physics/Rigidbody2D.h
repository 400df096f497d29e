#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

/// How a body moves: under forces and contacts, only by its own velocity, or not at all.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

/// `Force` acts over the next world step (mass × units / s²); `Impulse` changes the momentum
/// at once (mass × units / s).
enum class ForceMode2D { Force, Impulse };

/// A 2D physics body on its object; colliders on the object and its descendants (down to the
/// next body) ride on it. The body is simulated while the component is active and enabled and
/// `simulated()` holds. Transform changes made by game code are pushed into the body before each
/// world step; dynamic and kinematic bodies write their pose back into the transform after it.
/// Gravity is 0 and bodies never sleep. Settings may be changed at any time outside a step;
/// velocity and forces given before the body first enters the world are kept for it.
class Rigidbody2D : public Component {
public:
    Rigidbody2D() : Component(EngineKind::Rigidbody2D) {}
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D type);

    /// World units per second.
    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    /// Acts on dynamic bodies only; ignored while the body is not simulated.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

    bool simulated() const { return simulated_; }
    /// Off: the body and its colliders leave the world (no contacts, no queries) and their
    /// trigger pairs end without calls; velocity is kept for when it comes back.
    void SetSimulated(bool simulated);

    float mass() const { return mass_; }
    /// Must be above 0; spread over the body's solid colliders.
    void SetMass(float mass);
    /// Linear damping: velocity shrinks by 1 / (1 + dt × drag) per step.
    float linearDrag() const { return linearDrag_; }
    void SetLinearDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    /// Contacts never turn the body; its rotation changes only through the transform.
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    /// The body's pose as the simulation holds it (between steps: the transform's).
    Vec2 position() const;
    /// Degrees about z.
    float rotation() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    float mass_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    // Held while the body is not in the world.
    Vec2 velocity_;
    float angularVelocity_ = 0;  // degrees per second
    Vec2 pendingForce_;

    int slot_ = -1;  // record in the physics world
};

}  // namespace platform
