#pragma once
// Destroys its object once its physics steps add up to more than `removeTime`: the end of a
// copy left behind by PrevFOV.
#include "platform/Component.h"

namespace game {

class ViewRemove : public platform::Component {
public:
    float removeTime = 5;  ///< seconds of fixed steps
    float timer = 0;

    void PhysicsStep() override;
};

}  // namespace game
