#pragma once
// Sounds of things that happen in the maze. A round holds many bots springing traps and using
// abilities far away: only what happens on screen is heard, as a player would expect.
#include <string_view>

#include "platform/Math.h"

namespace game {

/// Plays the sound when `where` lies in the main camera's view (a little beyond its edge).
void PlayIfSeen(std::string_view name, platform::Vec3 where);

}  // namespace game
