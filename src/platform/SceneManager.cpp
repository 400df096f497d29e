#include "platform/SceneManager.h"
#include "platform/tools/EventLog.h"

#include <utility>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace platform {

void SceneManager::SetBuildList(std::vector<SceneBuild> scenes) {
    Engine::Current().buildList_ = std::move(scenes);
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(Engine::Current().buildList_.size());
}

void SceneManager::LoadScene(int index) {
    Engine& e = Engine::Current();
    if (index < 0 || index >= static_cast<int>(e.buildList_.size())) {
        Log::Error("LoadScene: no scene at build index " + std::to_string(index));
        return;
    }
    e.pendingLoad_ = index;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(int index) {
    auto handle = std::make_shared<AsyncLoad>();
    LoadScene(index);
    Engine& e = Engine::Current();
    if (e.pendingLoad_ == index) e.pendingAsync_.push_back(handle);
    return handle;
}

void SceneManager::LoadSceneImmediately(int index) {
    Engine& e = Engine::Current();
    if (index < 0 || index >= static_cast<int>(e.buildList_.size())) {
        Log::Error("LoadScene: no scene at build index " + std::to_string(index));
        return;
    }
    e.DoSceneLoad(index);
    e.FlushDestroys();
    e.CompactRegistry();
}

Scene& SceneManager::GetActiveScene() {
    return Engine::Current().activeScene();
}

void Engine::DoSceneLoad(int index) {
    // Loads asked for while this one runs (by an OnDestroy, or by the new scene) are the next
    // switch's, not this one's.
    auto finishing = std::exchange(pendingAsync_, {});
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i].second->BeforeSceneUnload();
    while (!active_->roots_.empty()) DestroyNow(*active_->roots_.back());
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i].second->AfterSceneUnload();
    active_ = std::make_unique<Scene>(buildList_[index].name, index);
    EventLog::Write("scene", {{"index", index}});
    if (buildList_[index].build) buildList_[index].build();
    for (auto& handle : finishing) {
        handle->done = true;
        handle->progress = 1;
    }
}

void SurviveSceneLoads(SceneObject& root) {
    Engine::Current().MoveToSurvivors(root);
}

void Engine::MoveToSurvivors(SceneObject& root) {
    if (root.parent()) {
        Log::Warn("SurviveSceneLoads takes root objects only; '" + root.name + "' has a parent");
        return;
    }
    Scene* from = root.scene();
    if (from == survivors_.get()) return;
    auto& list = from->roots_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &root) {
            survivors_->roots_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    root.SetScene(survivors_.get());
}

}  // namespace platform
