#pragma once
// Keeps a bot's name label upright and above it however the bot turns.
#include "platform/Component.h"
#include "platform/Math.h"

namespace game {

class UprightLabel : public platform::Component {
public:
    /// World offset from the parent's position.
    platform::Vec2 offset{0, 0.55f};

    void OnCreate() override { Place(); }
    void LateUpdate() override { Place(); }

private:
    void Place();
};

}  // namespace game
