#include "scenes/TutorialFinish.h"

#include "platform/Objects.h"
#include "platform/SceneManager.h"
#include "platform/tools/EventLog.h"
#include "profile/Data.h"
#include "profile/SaveSystem.h"

namespace game {

void TutorialFinish::OnCreate() {
    platform::EventLog::Write("tutorialFinish");
    StartRoutine(Finish());
}

platform::Routine TutorialFinish::Finish() {
    co_await platform::WaitRealSeconds{3};
    if (Data* data = platform::FindObjectOfType<Data>()) {
        // The wallet's money first: else a purchase could be saved without its payment.
        data->UpdateValues();
        SaveSystem::SavePlayer(*data);
    }
    platform::SceneManager::LoadScene(0);
}

}  // namespace game
