#include "content/Scenes.h"

namespace game {

// NOTE: filled in as the profile, shop and menus arrive.
void BuildMainMenuScene() {}

}  // namespace game
