#pragma once
// The main camera over the player's character, at a fixed depth. Tab switches it to a bot and
// back; once pinned by Set it stays put for the rest of the scene.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace game {

class CameraFollow : public platform::Component {
public:
    /// The camera's depth, taken from its own z at creation.
    float zCoordinate = 0;
    /// While true, following is off. Set sets it; nothing clears it.
    bool cameraStatic = false;
    /// The camera follows the spectated bot instead of the target.
    bool EnemyView = false;
    /// The spectated bot: the first object tagged "Enemy", looked up again while missing.
    platform::Ref<platform::SceneObject> Enemy;

    /// Places the camera over `target` (or the spectated bot). Called every physics step.
    void Move(platform::Vec3 target);
    /// Pins the camera at `position` with an orthographic size of `Scale`.
    void Set(platform::Vec3 position, float Scale);
    /// What a Tab press does, for a touch control (a phone has no keyboard): the view flips
    /// at the next Move.
    void FlipView() { ++pendingFlips_; }

    void OnCreate() override;
    /// Hears a Tab press in a frame that ran no physics step, for the next Move.
    void Update() override;

private:
    /// Counts this frame's Tab press once, however many steps the frame runs.
    void NoticeTab();

    int pendingFlips_ = 0;
    long noticedFrame_ = -1;
    long flippedFrame_ = -1;
    long searchedFrame_ = -1;
};

}  // namespace game
