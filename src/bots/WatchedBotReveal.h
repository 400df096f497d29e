#pragma once
// Keeps the bot the camera spectates visible: bots show only inside the player's view cone,
// but one followed with Tab is the whole point of the picture, wherever the cone is.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/render/SpriteMaskInteraction.h"

namespace platform {
class SpriteRenderer;
class Text;
}  // namespace platform

namespace game {

class CameraFollow;

class WatchedBotReveal : public platform::Component {
public:
    platform::Ref<CameraFollow> follow;  ///< the camera's follower, whose bot is spectated

    void LateUpdate() override;
    void OnDisable() override;

private:
    /// Gives the shown bot back its own mask interactions.
    void Restore();

    platform::Ref<platform::SceneObject> shown_;
    platform::Ref<platform::SpriteRenderer> sprite_;
    platform::Ref<platform::Text> label_;
    platform::SpriteMaskInteraction spriteWas_ = platform::SpriteMaskInteraction::None;
    platform::SpriteMaskInteraction labelWas_ = platform::SpriteMaskInteraction::None;
};

}  // namespace game
