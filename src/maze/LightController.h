#pragma once
// Freezes the shape of a set of 2D lights once the walls they shine against are final.
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace game {

class LightController : public platform::Component {
public:
    std::vector<platform::Ref<platform::SceneObject>> lightObjects;  ///< each carries a Light2D
    int phase = 0;
    platform::Ref<platform::SceneObject> exit;

    /// Sets every listed light to compute its shape once.
    void Turn();
};

}  // namespace game
