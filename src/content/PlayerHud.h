#pragma once
// The player's part of the game scene: the joystick and the ability button with its countdown,
// the camera's follower and the spawner that brings the stored character in once the level is
// ready. Values from assets/content/playerhud.json.

namespace game {

struct Level;

/// Builds the player's controls on the level's canvas and spawns the player when the level's
/// activator reports it ready.
void BuildPlayerHud(const Level& level);

}  // namespace game
