#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "profile/AnimationCurve.h"

namespace game {

/// The main menu's light that swings up and down along `Path`, for ever, on scaled time.
class MainMenuLightning : public platform::Component {
public:
    AnimationCurve Path;
    float time = 1;  ///< seconds per half swing
    platform::Vec3 startPos;
    float maxDist = 0;

    void OnCreate() override;

private:
    platform::Routine Swing();
};

}  // namespace game
