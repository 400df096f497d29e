#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace game {

/// Holds a label upright `offset` above its parent (0.3 units unless set), however the parent
/// turns: the countdown over a character and the bots' nickname labels.
class RotateCounter : public platform::Component {
public:
    /// World offset from the parent's position.
    platform::Vec2 offset{0, 0.3f};

    void Update() override;
};

}  // namespace game
