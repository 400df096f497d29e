#include "scenes/MainMenuLoader.h"

#include "platform/Objects.h"
#include "platform/SceneObject.h"
#include "profile/Data.h"

namespace game {

void MainMenuLoader::OnCreate() {
    StartRoutine(LoadAfterDelay());
}

platform::Routine MainMenuLoader::LoadAfterDelay() {
    data_ = platform::FindObjectOfType<Data>();
    // Real time: the menu may be entered with the time scale still at 0.
    co_await platform::WaitRealSeconds{0.2};
    if (data_ && data_->sceneObject().children().empty()) data_->LoadCharacter();
}

}  // namespace game
