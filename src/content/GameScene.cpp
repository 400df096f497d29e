#include "content/Bots.h"
#include "content/LevelContent.h"
#include "content/PlayerHud.h"
#include "content/RoundSetup.h"
#include "content/Scenes.h"

namespace game {

void BuildGameScene() {
    RoundSetup& setup = TheRoundSetup();
    setup.roundStarted = true;
    Level level = BuildLevel(setup.difficulty);
    // Each subsystem joins the level here, one call each, before it starts: the level is ready
    // when level.activator->MazeActivationFinished fires.
    BuildPlayerHud(level);
    JoinBots(level);
    StartLevel(level);
}

}  // namespace game
