#pragma once
#include "platform/Component.h"

namespace game {

/// Reloads the active scene `Time` seconds of game time after it is created.
class Restarter : public platform::Component {
public:
    float Time = 0;

    void OnCreate() override;

private:
    platform::Routine Restart();
};

}  // namespace game
