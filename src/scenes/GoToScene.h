#pragma once
#include "platform/Component.h"

namespace game {

/// A control's way to any scene: loads it in the background, polling once a frame.
class GoToScene : public platform::Component {
public:
    void LoadScene(int sceneNum);

private:
    platform::Routine Load(int sceneNum);
};

}  // namespace game
