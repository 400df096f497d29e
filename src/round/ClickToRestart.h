#pragma once
#include "platform/Component.h"

namespace game {

/// A restart button's handler: the live character goes back to the profile object and the
/// game scene is loaded again.
class ClickToRestart : public platform::Component {
public:
    /// With no live character yet (the level still loading) there is nothing to hand back:
    /// the scene is reloaded all the same.
    void OnClick_Restart();
};

}  // namespace game
