#pragma once
// Event-log lines of the traps, keyed by the cell a trap sits in.
#include <string_view>

#include "platform/SceneObject.h"

namespace game {

/// `trap` {kind, x, y, phase} for a trap object; x, y are its cell's grid key.
void LogTrapPhase(const platform::SceneObject& trap, std::string_view kind, std::string_view phase);
/// `plate` {x, y, on}.
void LogPlate(const platform::SceneObject& plate, bool on);

}  // namespace game
