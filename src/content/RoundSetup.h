#pragma once
// Choices for this run of the program that are never saved: the command line's today, the main
// menu's difficulty choice later. The scenes read them as they are built.
#include <optional>

#include "platform/Math.h"

namespace game {

struct RoundSetup {
    int difficulty = 1;                         ///< the next round's; its maze is 4 d + 8 square
    std::optional<int> character;               ///< play this character instead of the saved one
    bool startRoundAtLaunch = false;            ///< the main menu loads the game the frame after
    bool quitWhenMenuReturns = false;           ///< one-round runs end when the menu is back
    std::optional<platform::Vec2> holdStick;    ///< the joystick held here from the spawn on
    bool roundStarted = false;                  ///< set once the game scene has been built
};

/// The one setup of this run.
RoundSetup& TheRoundSetup();

}  // namespace game
