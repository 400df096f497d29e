/*
 * Turns input into force once per physics step. PhysicsStep picks one of the two steering methods,
 * which turns and pushes the character and then damps it; last, the camera gets the character's
 * position. While CanMove is false neither steering nor damping runs, yet the camera still
 * follows.
 */
#include "player/PlayerControls.h"

#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/Joystick.h"
#include "player/CameraFollow.h"

namespace game {

using platform::Vec2;

void PlayerControls::OnCreate() {
    rb = GetComponent<platform::Rigidbody2D>();
}

void PlayerControls::PhysicsStep() {
    if (!MainCamera) return;
    if (CanMove) {
        if (m_JoystickControl)
            JoystickSteering();
        else
            TouchSteering();
    }
    if (CameraFollow && MainCamera) MainCamera->Move(transform().position());
}

void PlayerControls::JoystickSteering() {
    Vec2 d = joystick ? joystick->Direction() : Vec2{};
    if (d.Length() > kDeadZone) {
        // Unnormalised: a half-deflected stick pushes half as hard.
        if (rb) rb->AddForce(d * ForceApplied);
        Face(d);
    }
    Damp();
}

void PlayerControls::TouchSteering() {
    if (platform::Input::pointerHeld()) {
        platform::Camera* camera = MainCamera->GetComponent<platform::Camera>();
        if (!camera) camera = platform::Camera::main();
        if (camera) {
            Vec2 p = camera->ScreenToWorldPoint(platform::Input::pointerPosition()).xy();
            Vec2 v = p - transform().position().xy();
            // The step that engages steering does not push yet. Once engaged, the distance to the
            // finger no longer matters until it lifts, and the push has the same strength near or
            // far.
            if (Clicked) {
                Face(v);
                if (rb) rb->AddForce(v.Normalized() * ForceApplied);
            } else if (v.Length() <= transform().localScale().x) {
                // The finger has reached the character: it steers from the next step on.
                Clicked = true;
            }
        }
    } else {
        Clicked = false;
    }
    Damp();
}

void PlayerControls::Damp() {
    // The factor compounds: at a dragRate of 0.9 a speed of 10 becomes 9, then 8.1.
    if (rb) rb->SetVelocity(rb->velocity() * dragRate);
}

void PlayerControls::Face(Vec2 d) {
    transform().SetRotationZ(platform::mathf::FacingAngle(d));
}

}  // namespace game
