#pragma once
#include "platform/Component.h"

namespace game {

/// The end of the tutorial: saves the profile and goes back to the main menu 3 real seconds
/// after it is switched on.
class TutorialFinish : public platform::Component {
public:
    void OnCreate() override;

private:
    platform::Routine Finish();
};

}  // namespace game
