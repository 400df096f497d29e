#include "scenes/GoToScene.h"

#include "platform/SceneManager.h"

namespace game {

void GoToScene::LoadScene(int sceneNum) {
    StartRoutine(Load(sceneNum));
}

platform::Routine GoToScene::Load(int sceneNum) {
    auto load = platform::SceneManager::LoadSceneAsync(sceneNum);
    while (load && !load->done) co_await platform::NextFrame{};
}

}  // namespace game
