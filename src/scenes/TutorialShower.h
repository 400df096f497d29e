#pragma once
#include <cstdint>

#include "platform/Component.h"

namespace game {

/// The way into the tutorial scene.
class TutorialShower : public platform::Component {
public:
    int32_t _tutorialSceneIndex = 3;

    void ShowTutorial();
};

}  // namespace game
