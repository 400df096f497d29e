#pragma once
#include "platform/Component.h"

namespace game {

/// Sets the pace of the game: 30 frames a second.
class TargetFrames : public platform::Component {
public:
    void OnCreate() override;
};

}  // namespace game
