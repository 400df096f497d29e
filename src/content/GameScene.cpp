#include "content/Scenes.h"

namespace game {

// NOTE: the game scene is assembled here once its components exist.
void BuildGameScene() {}

}  // namespace game
