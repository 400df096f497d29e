/*
 * Starts its wait at creation and looks up the active scene after the wait, just before reloading
 * it.
 */
#include "round/Restarter.h"

#include "platform/Scene.h"
#include "platform/SceneManager.h"

namespace game {

void Restarter::OnCreate() {
    StartRoutine(Restart());
}

platform::Routine Restarter::Restart() {
    co_await platform::WaitSeconds{Time};
    platform::SceneManager::LoadScene(platform::SceneManager::GetActiveScene().buildIndex());
}

}  // namespace game
