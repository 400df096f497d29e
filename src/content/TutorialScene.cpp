#include "content/Scenes.h"

namespace game {

// NOTE: the tutorial scene is assembled here once its components exist.
void BuildTutorialScene() {}

}  // namespace game
