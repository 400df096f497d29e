#include "player/Controller.h"

#include <cmath>

#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "player/Rigidbody3D.h"

namespace game {

using platform::Vec3;

void Controller::OnFirstUpdate() {
    body_ = GetComponent<Rigidbody3D>();
    camera_ = platform::Camera::main();
}

void Controller::Update() {
    if (camera_) {
        // The camera's height is the depth of the conversion. NOTE: the engine's camera maps
        // the screen onto its x-y plane; its y is read here as the ground's z.
        Vec3 cam = camera_->transform().position();
        platform::Vec2 pointer = platform::Input::pointerPosition();
        Vec3 p = camera_->ScreenToWorldPoint({pointer.x, pointer.y, cam.y});
        Vec3 self = transform().position();
        // Look at the point raised to its own height: a turn about y only.
        float dx = p.x - self.x, dz = p.y - self.z;
        if (dx != 0 || dz != 0) {
            Vec3 e = transform().localEulerAngles();
            e.y = std::atan2(dx, dz) * platform::mathf::kRad2Deg;
            transform().SetLocalEulerAngles(e);
        }
    }
    Vec3 axes{platform::Input::GetAxisRaw("Horizontal"), 0,
              platform::Input::GetAxisRaw("Vertical")};
    float length = axes.Length();
    velocity = length > 0 ? axes / length * moveSpeed : Vec3{};
}

void Controller::PhysicsStep() {
    if (body_) body_->MovePosition(body_->position() + velocity * platform::Time::fixedDeltaTime());
}

}  // namespace game
