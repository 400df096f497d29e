#include "scenes/WorldSound.h"

#include "platform/audio/Audio.h"
#include "platform/render/Camera.h"

namespace game {

void PlayIfSeen(std::string_view name, platform::Vec3 where) {
    constexpr float kMargin = 1;  // world units: a saw bursting out just off screen is heard
    platform::Camera* camera = platform::Camera::main();
    if (!camera) return;
    const platform::Rect view = camera->viewRect();
    if (where.x < view.xMin() - kMargin || where.x > view.xMax() + kMargin ||
        where.y < view.yMin() - kMargin || where.y > view.yMax() + kMargin)
        return;
    platform::Audio::Play(name);
}

}  // namespace game
