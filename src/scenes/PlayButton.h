#pragma once
#include "platform/Component.h"

namespace game {

/// The main menu's play control: starts a round.
class PlayButton : public platform::Component {
public:
    /// Loads the game scene (at the end of the frame).
    void OnClick_Play();
};

}  // namespace game
