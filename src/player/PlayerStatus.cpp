#include "player/PlayerStatus.h"

#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/pathfinding/AIPath.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tools/EventLog.h"
#include "player/PlayerControls.h"

namespace game {

namespace {
void LogStatus(const platform::SceneObject& who, const char* effect, float seconds) {
    platform::EventLog::Write("status",
                              {{"who", who.name}, {"effect", effect}, {"seconds", seconds}});
}
}  // namespace

void PlayerStatus::OnCreate() {
    rb = GetComponent<platform::Rigidbody2D>();
}

float PlayerStatus::SpeedValue() const {
    if (IsPlayer) return PlayerControls ? PlayerControls->ForceApplied : 0.f;
    return agent ? agent->maxSpeed : 0.f;
}

void PlayerStatus::SetSpeedValue(float value) {
    if (IsPlayer) {
        if (PlayerControls) PlayerControls->ForceApplied = value;
    } else if (agent) {
        agent->maxSpeed = value;
    }
}

void PlayerStatus::SetMovePermission(bool canMove) {
    if (IsPlayer) {
        if (PlayerControls) PlayerControls->CanMove = canMove;
    } else if (agent) {
        agent->canMove = canMove;
    }
}

bool PlayerStatus::CanRunEffects() const {
    return sceneObject().activeInHierarchy() && !IsDying();
}

void PlayerStatus::Freeze(float time, float amount) {
    if (amount <= 0 || !CanRunEffects()) return;
    if (frozen_) {
        FreezeTime = time;
        return;
    }
    LogStatus(sceneObject(), "freeze", time);
    SetSpeedValue(SpeedValue() * amount);
    frozen_ = true;
    FreezeTime = time;
    freezeAmount_ = amount;
    StartRoutine(FreezeRoutine(amount));
}

platform::Routine PlayerStatus::FreezeRoutine(float amount) {
    while (FreezeTime > 0) {
        co_await platform::NextFrame{};
        FreezeTime -= platform::Time::deltaTime();
    }
    EndFreeze();
}

void PlayerStatus::EndFreeze() {
    if (!frozen_) return;
    // Divides whatever value is there now: a speed changed mid-freeze is scaled back too.
    SetSpeedValue(SpeedValue() / freezeAmount_);
    frozen_ = false;
}

void PlayerStatus::Hypnotize(float time) {
    if (!CanRunEffects()) return;
    if (hypnotized_) {
        HypnotizeTime = time;
        return;
    }
    LogStatus(sceneObject(), "hypnosis", time);
    SetMovePermission(false);
    if (rb) rb->SetVelocity({0, 0});
    hypnotized_ = true;
    HypnotizeTime = time;
    StartRoutine(HypnosisRoutine());
}

platform::Routine PlayerStatus::HypnosisRoutine() {
    while (HypnotizeTime > 0) {
        if (IsPlayer && PlayerControls) PlayerControls->CanMove = false;
        if (rb) rb->SetVelocity({0, 0});
        co_await platform::NextFrame{};
        HypnotizeTime -= platform::Time::deltaTime();
    }
    EndHypnosis();
}

void PlayerStatus::EndHypnosis() {
    if (!hypnotized_) return;
    SetMovePermission(true);
    hypnotized_ = false;
}

void PlayerStatus::InvulTimerSet(float time) {
    if (!CanRunEffects()) return;
    InvulTime = InvulTime > time ? InvulTime : time;
    if (invul_) return;
    LogStatus(sceneObject(), "invulnerable", InvulTime);
    invul_ = true;
    StartRoutine(InvulRoutine());
}

platform::Routine PlayerStatus::InvulRoutine() {
    // Here the subtraction comes before the wait: the first falls in the frame of the call.
    while (InvulTime > 0) {
        InvulTime -= platform::Time::deltaTime();
        co_await platform::NextFrame{};
    }
    invul_ = false;
}

void PlayerStatus::Escape() {
    OnPlayerEscape.Invoke();
}

void PlayerStatus::OnDisable() {
    StopAllRoutines();
    FreezeTime = HypnotizeTime = InvulTime = 0;
    EndFreeze();
    EndHypnosis();
    invul_ = false;
}

}  // namespace game
