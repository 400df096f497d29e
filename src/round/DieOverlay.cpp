/*
 * Takes a death through to a revive or to the round's end. A routine hides the controls, waits,
 * and then decides once from the zone's countdown. From there the active state of _content is the
 * record of an open offer: Revive and the per-frame check both test it, and both ways out switch
 * it off.
 */
#include "round/DieOverlay.h"

#include "maze/RedSquareTimer.h"
#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/tools/EventLog.h"
#include "platform/ui/Joystick.h"
#include "player/PlayerAbility.h"
#include "player/PlayerControls.h"
#include "player/PlayerDeath.h"
#include "player/PlayerHealth.h"
#include "player/PlayerHolder.h"
#include "round/RoundEnd.h"

namespace game {
namespace {

void Show(const platform::Ref<platform::SceneObject>& obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

/// The zone's countdown in whole seconds; 0 when the scene has no countdown.
int Countdown() {
    auto* timer = platform::FindObjectOfType<RedSquareTimer>();
    return timer ? timer->time : 0;
}

}  // namespace

void DieOverlay::OnCreate() {
    Show(_content, false);
}

bool DieOverlay::OfferShown() const {
    return _content && _content->activeSelf();
}

void DieOverlay::OnPlayerDeath() {
    if (auto* death = platform::FindObjectOfType<PlayerDeath>()) player = death->sceneObject();
    if (!_routineIsRunning) StartRoutine(DeathRoutine());
}

platform::Routine DieOverlay::DeathRoutine() {
    _routineIsRunning = true;
    for (auto& obj : _objs) Show(obj, false);
    Show(_ability, false);
    co_await platform::WaitRealSeconds{3};
    const int countdown = Countdown();
    // Countdown gives 0 for a scene without a timer too, so no revive is offered there. With 12
    // seconds left the first death gets the offer; a second death with 12 left ends the round,
    // because _adUsed stays set.
    const bool offer = countdown != 0 && !_adUsed;
    platform::EventLog::Write("deathDecision", {{"countdown", countdown}, {"offer", offer}});
    if (offer) {
        _adUsed = true;
        Show(_content, true);
    } else {
        EndGame();
    }
    // Cleared at the very end, so a death reported during the wait starts no second routine, while
    // a death after a revive can.
    _routineIsRunning = false;
}

void DieOverlay::Update() {
    if (OfferShown() && Countdown() == 0) EndGame();
}

void DieOverlay::EndGame() {
    // The offer is hidden before the holder is checked: left showing at a countdown of 0, it would
    // make Update call this again every frame.
    Show(_content, false);
    if (!_infoHolder) {
        platform::Log::Error("DieOverlay.EndGame: no InfoHolder to write the death into");
        return;
    }
    EndRound(*_infoHolder, InfoHolder::PlayerTypes::Died);
}

void DieOverlay::Revive() {
    // A late reward (the offer already declined or closed by the zone) revives nobody.
    if (!OfferShown() || !player) return;
    platform::SceneObject& c = *player;
    if (auto* holder = platform::FindObjectOfType<PlayerHolder>())
        c.transform().SetPosition(holder->RandomSpawn());
    for (auto& obj : _objs) Show(obj, true);
    auto* ability = c.GetComponent<PlayerAbility>();
    Show(_ability, ability && ability->hasAbility);
    Show(_content, false);
    // The position is set before the switch-on, so a character that was off comes back already at
    // its new place.
    c.SetActive(true);
    if (auto* health = c.GetComponent<PlayerHealth>()) {
        health->SetEnabled(true);
        health->Revive();
    }
    if (auto* death = c.GetComponent<PlayerDeath>()) death->Revive();
    if (auto* controls = c.GetComponent<PlayerControls>(); controls && controls->joystick)
        controls->joystick->PointerUp();
    platform::EventLog::Write("revive");
}

}  // namespace game
