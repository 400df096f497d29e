#include "scenes/TutorialShower.h"

#include "platform/SceneManager.h"

namespace game {

void TutorialShower::ShowTutorial() {
    platform::SceneManager::LoadScene(_tutorialSceneIndex);
}

}  // namespace game
