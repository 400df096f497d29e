#include "profile/DDOL.h"

#include "platform/Objects.h"
#include "platform/SceneManager.h"

namespace game {

void DDOL::OnCreate() {
    platform::SurviveSceneLoads(sceneObject());
    if (platform::FindObjectsOfType<DDOL>().size() > 1) platform::Destroy(sceneObject());
}

}  // namespace game
