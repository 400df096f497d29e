#pragma once
// The buzz the player feels when hurt or killed; strengths and lengths in
// assets/content/haptics.json.
namespace game {

/// `moment` is "hit" or "death".
void PlayerRumble(const char* moment);

}  // namespace game
