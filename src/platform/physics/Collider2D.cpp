#include "platform/physics/Collider2D.h"

#include "platform/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace platform {

Collider2D::~Collider2D() {
    if (slot_ >= 0 && Engine::Exists())
        if (auto* world = Engine::Current().GetSubsystem<PhysicsWorld>())
            world->RemoveCollider(*this);
}

void Collider2D::OnEnable() {
    PhysicsWorld::Get().AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (slot_ >= 0) PhysicsWorld::Get().RemoveCollider(*this);
}

void Collider2D::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (slot_ >= 0) PhysicsWorld::Get().ColliderMaterialChanged(*this);
}

void Collider2D::SetOffset(Vec2 offset) {
    if (offset_ == offset) return;
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
    friction_ = friction;
    if (slot_ >= 0) PhysicsWorld::Get().ColliderMaterialChanged(*this);
}

void Collider2D::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    if (slot_ >= 0) PhysicsWorld::Get().ColliderMaterialChanged(*this);
}

void Collider2D::ShapeChanged() {
    if (slot_ >= 0) PhysicsWorld::Get().ColliderShapeChanged(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return sceneObject().GetComponentInParent<Rigidbody2D>();
}

ColliderShape Collider2D::worldShape() const {
    Frame2D f = WorldFrame(sceneObject());
    return ColliderShape::Place(LocalShape(), f, f.scale);
}

}  // namespace platform
