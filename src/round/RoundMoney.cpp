/*
 * Holds the round's coin total and tells listeners about each change. Update steps
 * framesSinceExitFound_ from -1 (searching) through 0 (found) to 1 (listening). After that it has
 * nothing left to do.
 */
#include "round/RoundMoney.h"

#include "platform/Objects.h"
#include "platform/Time.h"
#include "profile/MoneyManager.h"
#include "round/Exit.h"

namespace game {

void RoundMoney::OnCreate() {
    money_ = 0;
}

void RoundMoney::ChangeMoney(int32_t amount) {
    // An amount of -1 converts to 4294967295, and adding that to 5 wraps round to 4.
    money_ += static_cast<uint32_t>(amount);  // unsigned: wraps by definition
    OnMoneyChanged.Invoke();
}

void RoundMoney::Update() {
    if (framesSinceExitFound_ < 0) {
        if (auto* found = platform::FindObjectOfType<Exit>()) {
            exit = found;
            framesSinceExitFound_ = 0;
        }
        return;
    }
    // The exit may still be wiring itself up in the frame it appears: listen from the next one.
    if (framesSinceExitFound_ == 0 && exit) {
        exit->m_OnPlayerEscaped.AddListener(*this, [this] { PlayerEscaped(); });
        framesSinceExitFound_ = 1;
    }
}

void RoundMoney::PlayerEscaped() {
    StartRoutine(Transfer());
}

platform::Routine RoundMoney::Transfer() {
    // The count is fixed before the loop, because the loop lowers money_ itself; coins picked up
    // during the transfer are not moved.
    const uint32_t n = money_;
    for (uint32_t i = 0; i < n; ++i) {
        float waited = 0;
        while (waited < 0.2f) {
            co_await platform::NextFrame{};
            waited += platform::Time::deltaTime();
        }
        if (auto* wallet = platform::FindObjectOfType<MoneyManager>()) wallet->AddMoney(1);
        ChangeMoney(-1);
        co_await platform::NextFrame{};
    }
}

}  // namespace game
