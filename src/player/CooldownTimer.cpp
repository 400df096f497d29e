#include "player/CooldownTimer.h"

#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace game {

void CooldownTimer::OnCreate() {
    SetFill(0);
}

void CooldownTimer::OnEnable() {
    StartCountdown();
}

void CooldownTimer::CooldownTimerSet(float seconds) {
    time = timer = seconds;
    StartCountdown();
}

void CooldownTimer::StartCountdown() {
    if (!sceneObject().activeInHierarchy()) return;  // OnEnable starts it when shown again
    // Two countdowns at once would run the time down twice as fast.
    StopAllRoutines();
    StartRoutine(CountdownRoutine());
}

platform::Routine CooldownTimer::CountdownRoutine() {
    if (button) button->interactable = false;
    while (time > 0) {
        SetFill(timer > 0 ? time / timer : 0);
        co_await platform::NextFrame{};
        time -= platform::Time::deltaTime();
    }
    SetFill(0);
    if (button) button->interactable = true;
}

void CooldownTimer::SetFill(float amount) {
    if (auto* image = GetComponent<platform::Image>()) image->fillAmount = amount;
}

}  // namespace game
