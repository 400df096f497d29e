#include "maze/LightController.h"

#include "platform/render/Light2D.h"

namespace game {

void LightController::Turn() {
    for (auto& obj : lightObjects)
        if (obj)
            if (auto* light = obj->GetComponent<platform::Light2D>()) light->computeOnce = true;
}

}  // namespace game
