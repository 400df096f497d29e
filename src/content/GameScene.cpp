#include "content/RoundSetup.h"
#include "content/Scenes.h"

namespace game {

// NOTE: the game scene is assembled here once its components exist.
void BuildGameScene() { TheRoundSetup().roundStarted = true; }

}  // namespace game
