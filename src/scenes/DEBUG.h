#pragma once
#include "platform/Component.h"

namespace game {

/// A debug control's action: marks characters 1 to 3 owned.
class DEBUG : public platform::Component {
public:
    void MyDebug();
};

}  // namespace game
