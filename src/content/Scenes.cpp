#include "content/Scenes.h"

#include "platform/SceneManager.h"

namespace game {

void RegisterScenes() {
    platform::SceneManager::SetBuildList({
        {"MainMenu", BuildMainMenuScene},
        {"Game", BuildGameScene},
        {"Results", BuildResultsScene},
        {"Tutorial", BuildTutorialScene},
    });
}

}  // namespace game
