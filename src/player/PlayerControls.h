#pragma once
// Steering of the player's character: a joystick or a finger dragged from the character pushes
// its body; every physics step damps the velocity and moves the camera over it.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {
class Joystick;
class Rigidbody2D;
}  // namespace platform

namespace game {

class CameraFollow;

class PlayerControls : public platform::Component {
public:
    /// Steering force; also the speed stat of the shop and what freezing scales.
    float ForceApplied = 1;
    /// Velocity factor applied every physics step, 0.0001..1 (1: no damping).
    float dragRate = 1;
    /// true: joystick steering; false: touch steering.
    bool m_JoystickControl = false;
    /// Assigned at spawn; read for its direction only.
    platform::Ref<platform::Joystick> joystick;
    /// Whether this character drives the camera.
    bool CameraFollow = true;
    /// Assigned at spawn; without it the character neither steers nor damps.
    platform::Ref<game::CameraFollow> MainCamera;
    /// Touch steering is engaged.
    bool Clicked = false;
    platform::Ref<platform::Rigidbody2D> rb;
    /// Steering is applied only while true; hypnosis clears it.
    bool CanMove = true;

    /// Joystick deflections this long or shorter push nothing.
    static constexpr float kDeadZone = 0.05f;

    void OnCreate() override;
    void PhysicsStep() override;

private:
    void JoystickSteering();
    void TouchSteering();
    void Damp();
    /// Turns the character so that its local up axis points along `d`.
    void Face(platform::Vec2 d);
};

}  // namespace game
