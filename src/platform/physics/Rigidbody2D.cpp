#include "platform/physics/Rigidbody2D.h"

#include <stdexcept>

#include "platform/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

Rigidbody2D::~Rigidbody2D() {
    if (slot_ >= 0 && Engine::Exists())
        if (auto* world = Engine::Current().GetSubsystem<PhysicsWorld>()) world->RemoveBody(*this);
}

void Rigidbody2D::OnEnable() {
    PhysicsWorld::Get().BodyActivityChanged(*this);
}

void Rigidbody2D::OnDisable() {
    if (slot_ < 0) return;
    // A dying body lets its colliders go now, so that they can settle on another body.
    if (IsDying())
        PhysicsWorld::Get().RemoveBody(*this);
    else
        PhysicsWorld::Get().BodyActivityChanged(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type_ == type) return;
    type_ = type;
    if (slot_ >= 0) PhysicsWorld::Get().BodySettingsChanged(*this);
}

Vec2 Rigidbody2D::velocity() const {
    return slot_ >= 0 ? PhysicsWorld::Get().BodyVelocity(*this) : velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    velocity_ = velocity;
    if (slot_ >= 0) PhysicsWorld::Get().SetBodyVelocity(*this, velocity, angularVelocity());
}

float Rigidbody2D::angularVelocity() const {
    return slot_ >= 0 ? PhysicsWorld::Get().BodyAngularVelocity(*this) : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (slot_ >= 0) PhysicsWorld::Get().SetBodyVelocity(*this, velocity(), degreesPerSecond);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (type_ != RigidbodyType2D::Dynamic) return;
    if (slot_ >= 0) {
        PhysicsWorld::Get().AddBodyForce(*this, force, mode);
        return;
    }
    if (mode == ForceMode2D::Impulse)
        velocity_ += force / mass_;
    else
        pendingForce_ += force;
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated_ == simulated) return;
    simulated_ = simulated;
    if (slot_ >= 0) PhysicsWorld::Get().BodyActivityChanged(*this);
}

void Rigidbody2D::SetMass(float mass) {
    if (!(mass > 0)) throw std::invalid_argument("Rigidbody2D mass must be above 0");
    mass_ = mass;
    if (slot_ >= 0) PhysicsWorld::Get().BodySettingsChanged(*this);
}

void Rigidbody2D::SetLinearDrag(float drag) {
    linearDrag_ = drag;
    if (slot_ >= 0) PhysicsWorld::Get().BodySettingsChanged(*this);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (slot_ >= 0) PhysicsWorld::Get().BodySettingsChanged(*this);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    if (freezeRotation_ == freeze) return;
    freezeRotation_ = freeze;
    if (slot_ >= 0) PhysicsWorld::Get().BodySettingsChanged(*this);
}

Vec2 Rigidbody2D::position() const {
    return slot_ >= 0 ? PhysicsWorld::Get().BodyPosition(*this) : transform().position().xy();
}

float Rigidbody2D::rotation() const {
    return slot_ >= 0 ? PhysicsWorld::Get().BodyRotation(*this) : transform().rotationZ();
}

}  // namespace platform
