#include "scenes/MainMenuLightning.h"

#include <algorithm>
#include <cmath>

#include "platform/Time.h"
#include "platform/Transform.h"

namespace game {

void MainMenuLightning::OnCreate() {
    startPos = transform().localPosition();
    maxDist = 2 * std::fabs(startPos.y);
    StartRoutine(Swing());
}

platform::Routine MainMenuLightning::Swing() {
    // One routine looping rather than one starting the next: the same motion, no nesting.
    while (true) {
        for (float t = 0; t < 1; t += platform::Time::deltaTime() / time) {
            transform().SetLocalPosition(
                startPos + platform::Vec3{0, maxDist * Path.Evaluate(std::min(t, 1.f)), 0});
            co_await platform::NextFrame{};
        }
        for (float t = 0; t < 1; t += platform::Time::deltaTime() / time) {
            transform().SetLocalPosition(
                startPos + platform::Vec3{0, maxDist * (1 - Path.Evaluate(std::min(t, 1.f))), 0});
            co_await platform::NextFrame{};
        }
    }
}

}  // namespace game
