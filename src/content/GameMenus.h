#pragma once
// The game scene's menus: the pause control with its overlay (resume, restart, main menu)
// and the hint for watching a rival. Values from assets/content/gamemenu.json.

namespace game {

struct Level;

void BuildGameMenus(const Level& level);

}  // namespace game
