#pragma once
// The game's one way to change the time scale, so the event log can say who changed it.
#include <string_view>

namespace game {

/// Sets the time scale and logs `timeScale` {value, by}.
void SetTimeScale(float value, std::string_view by);

}  // namespace game
