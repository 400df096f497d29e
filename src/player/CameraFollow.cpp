#include "player/CameraFollow.h"

#include "platform/Objects.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace game {

void CameraFollow::OnCreate() {
    zCoordinate = transform().position().z;
}

void CameraFollow::NoticeTab() {
    const long frame = platform::Time::frameCount();
    if (frame == noticedFrame_) return;
    noticedFrame_ = frame;
    if (platform::Input::GetKeyDown(platform::Key::Tab)) ++pendingFlips_;
}

void CameraFollow::Update() {
    if (!cameraStatic) NoticeTab();
}

void CameraFollow::Move(platform::Vec3 target) {
    if (cameraStatic) return;
    const long frame = platform::Time::frameCount();
    // The lookup walks every object (thousands in a maze): while no bot is found, twice a
    // second is enough; late in a round, with every bot gone, it would cost each frame.
    constexpr long kRetryFrames = 15;
    if (!Enemy.alive() && (searchedFrame_ < 0 || frame - searchedFrame_ >= kRetryFrames)) {
        searchedFrame_ = frame;
        Enemy = platform::FindWithTag("Enemy");
    }
    NoticeTab();
    // A frame holds zero to two physics steps: one flip per press, at most one per frame.
    if (pendingFlips_ > 0 && flippedFrame_ != frame) {
        --pendingFlips_;
        flippedFrame_ = frame;
        EnemyView = !EnemyView;
    }
    // With no bot to spectate the camera stays on the target.
    platform::Vec3 s = EnemyView && Enemy.alive() ? Enemy->transform().position() : target;
    transform().SetPosition({s.x, s.y, zCoordinate});
}

void CameraFollow::Set(platform::Vec3 position, float Scale) {
    cameraStatic = true;
    transform().SetPosition(position);
    platform::Camera* camera = GetComponent<platform::Camera>();
    if (!camera) camera = platform::Camera::main();
    if (camera) camera->orthographicSize = Scale;
}

}  // namespace game
