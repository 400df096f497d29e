#include "content/Scenes.h"

namespace game {

// NOTE: the results scene is assembled here once its components exist.
void BuildResultsScene() {}

}  // namespace game
