#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {
class Camera;
}

namespace game {

class Rigidbody3D;

/// Keyboard movement of a 3D body on the x-z ground (y up), turned to face the pointer.
class Controller : public platform::Component {
public:
    float moveSpeed = 6;
    /// World units per second, from the raw axes each frame.
    platform::Vec3 velocity;

    void OnFirstUpdate() override;
    void Update() override;
    void PhysicsStep() override;

private:
    platform::Ref<Rigidbody3D> body_;
    platform::Ref<platform::Camera> camera_;
};

}  // namespace game
