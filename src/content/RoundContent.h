#pragma once
// The round economy's part of the game scene: the round money and its label, the exit in the
// centre room with the escape ending, the outcome record, and the death overlay with its revive
// offer. Values from assets/content/round.json.

namespace game {

struct Level;

/// Builds the round's money, exit, outcome and death overlay into the level's scene, and points
/// the scene's PlayerHolder at the overlay. Call it after the player's HUD is built: the
/// overlay hides the HUD while the player is dead.
void BuildRoundEconomy(const Level& level);

}  // namespace game
