#include "content/Bots.h"
#include "content/GameMenus.h"
#include "content/LevelContent.h"
#include "content/PlayerHud.h"
#include "content/RoundContent.h"
#include "content/RoundSetup.h"
#include "content/Scenes.h"
#include "content/ViewConeContent.h"
#include "content/ZoneWarningContent.h"
#include "platform/SceneObject.h"
#include "scenes/SceneMusic.h"

namespace game {

void BuildGameScene() {
    RoundSetup& setup = TheRoundSetup();
    setup.roundStarted = true;
    Level level = BuildLevel(setup.difficulty);
    // Each subsystem joins the level here, one call each, before it starts: the level is ready
    // when level.activator->MazeActivationFinished fires.
    BuildPlayerHud(level);
    BuildRoundEconomy(level);  // before the bots: their banner listens to the exit
    JoinBots(level);
    JoinZoneWarning(level);  // after the bots: it speaks through their banner
    JoinViewCone(level);
    BuildGameMenus(level);  // last: the pause overlay covers the whole HUD
    platform::SceneObject::Create("Music").AddComponent<SceneMusic>().music = "round";
    StartLevel(level);
}

}  // namespace game
