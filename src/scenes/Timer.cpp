#include "scenes/Timer.h"

#include <string>

#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"

namespace game {

void Timer::Update() {
    timer += platform::Time::deltaTime();
    GetComponent<platform::Text>()->text = std::to_string(static_cast<int>(timer));
}

}  // namespace game
