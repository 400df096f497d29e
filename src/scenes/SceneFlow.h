#pragma once
// How the game's scenes enter the build list.
#include <functional>
#include <string>

#include "platform/SceneManager.h"

namespace game {

/// A build-list entry whose scene always starts at normal speed: a scene left with time
/// stopped (a pause, a lesson or an advert cut short by the load) must not freeze the next.
platform::SceneBuild GameSceneBuild(std::string name, std::function<void()> build);

}  // namespace game
