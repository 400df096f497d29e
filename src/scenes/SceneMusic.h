#pragma once
#include <string>

#include "platform/Component.h"

namespace game {

/// The loop a scene plays while it is loaded; the same loop as the last scene's plays on.
class SceneMusic : public platform::Component {
public:
    std::string music;

    void OnCreate() override;
};

}  // namespace game
