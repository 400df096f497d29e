#include "content/Scenes.h"

#include "platform/SceneManager.h"
#include "scenes/SceneFlow.h"

namespace game {

void RegisterScenes() {
    platform::SceneManager::SetBuildList({
        GameSceneBuild("MainMenu", BuildMainMenuScene),
        GameSceneBuild("Game", BuildGameScene),
        GameSceneBuild("Results", BuildResultsScene),
        GameSceneBuild("Tutorial", BuildTutorialScene),
    });
}

}  // namespace game
