#pragma once
#include "platform/Component.h"

namespace game {

/// Clears the profile; wired to a control in the scene.
class ResetData : public platform::Component {
public:
    /// Character 0, every flag but the first cleared (the first keeps its value), money 0;
    /// saves, empties the wallet, rebuilds the stored character copy and loads the active
    /// scene again.
    void Reset();
};

}  // namespace game
