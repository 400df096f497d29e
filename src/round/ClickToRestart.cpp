/*
 * Hands the character back before asking for the load, and takes the build index from the active
 * scene, so whichever level is running starts again.
 */
#include "round/ClickToRestart.h"

#include "platform/Objects.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "player/PlayerHolder.h"

namespace game {

void ClickToRestart::OnClick_Restart() {
    auto* holder = platform::FindObjectOfType<PlayerHolder>();
    if (holder && holder->player()) holder->Restart();
    platform::SceneManager::LoadScene(platform::SceneManager::GetActiveScene().buildIndex());
}

}  // namespace game
