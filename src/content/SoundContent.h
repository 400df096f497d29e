#pragma once

namespace game {

/// Makes every sound and music loop of assets/content/sounds.json and registers them with the
/// audio service by name. Throws a ContentError naming the key on a bad entry.
void LoadSounds();

}  // namespace game
