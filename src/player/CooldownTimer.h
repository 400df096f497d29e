#pragma once
// The ability button's countdown: the button stops taking presses while a fill image on this
// object runs down. Switched off mid-countdown and on again, it goes on from the time left.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace platform {
class Button;
}

namespace game {

class CooldownTimer : public platform::Component {
public:
    /// The ability button.
    platform::Ref<platform::Button> button;
    /// Seconds left.
    float time = 0;
    /// Length of the current countdown, seconds.
    float timer = 0;

    /// Starts a countdown of `time` seconds.
    void CooldownTimerSet(float time);
    /// Runs the countdown with whatever `time` and `timer` hold (a new one replaces a running one).
    void StartCountdown();

    void OnCreate() override;
    void OnEnable() override;

private:
    platform::Routine CountdownRoutine();
    void SetFill(float amount);
};

}  // namespace game
