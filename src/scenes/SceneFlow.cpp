#include "scenes/SceneFlow.h"

#include "platform/Time.h"
#include "scenes/TimeScale.h"

namespace game {

platform::SceneBuild GameSceneBuild(std::string name, std::function<void()> build) {
    return {std::move(name), [build = std::move(build)] {
                if (platform::Time::timeScale() != 1) SetTimeScale(1, "sceneLoad");
                build();
            }};
}

}  // namespace game
