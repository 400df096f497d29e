#include "scenes/SceneMusic.h"

#include "platform/audio/Audio.h"

namespace game {

void SceneMusic::OnCreate() {
    platform::Audio::PlayMusic(music);
}

}  // namespace game
