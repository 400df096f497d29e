#pragma once
#include "platform/Component.h"

namespace game {

/// Holds a label upright 0.3 units above its parent, however the parent turns.
class RotateCounter : public platform::Component {
public:
    void Update() override;
};

}  // namespace game
