#pragma once
#include "platform/Component.h"

namespace game {

/// Counts scaled seconds up and shows the whole seconds on the label of its object.
class Timer : public platform::Component {
public:
    float timer = 0;

    void Update() override;
};

}  // namespace game
