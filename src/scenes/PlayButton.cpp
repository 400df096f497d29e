#include "scenes/PlayButton.h"

#include "platform/SceneManager.h"

namespace game {

void PlayButton::OnClick_Play() {
    platform::SceneManager::LoadScene(1);
}

}  // namespace game
