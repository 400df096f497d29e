#pragma once
// A bot that reaches the exit: it stops counting as a racer at once (no more damage, no death)
// and fades out over `time` seconds, then goes inert for good. Its object stays in the scene.
#include "platform/Component.h"
#include "platform/Routine.h"

namespace game {

class PlayerEscape : public platform::Component {
public:
    /// Seconds of the fade-out.
    float time = 5;
    /// Set by OnEscape; the bot's death handler refuses from then on.
    bool IsEscaped = false;

    /// Wired to the bot's status escape event. A second call starts no second fade.
    void OnEscape();

private:
    platform::Routine FadeOut(float t);
};

}  // namespace game
