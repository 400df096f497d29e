#include "round/EndGameMoneyManager.h"

#include <string>

#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/audio/Audio.h"
#include "platform/tools/EventLog.h"
#include "platform/ui/Text.h"
#include "profile/Data.h"
#include "profile/MoneyManager.h"
#include "round/InfoHolder.h"

namespace game {
namespace {

void SetText(const platform::Ref<platform::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

std::string TextOf(const platform::Ref<platform::Text>& label) {
    return label ? label->text : std::string();
}

}  // namespace

void EndGameMoneyManager::Setup(int32_t healthMoney) {
    InfoHolder = platform::FindObjectOfType<game::InfoHolder>();
    if (!InfoHolder)
        platform::Log::Error(
            "EndGameMoneyManager: no InfoHolder came from the round; nothing is paid");
    StartRoutine(TransferMoney(healthMoney));
}

platform::Routine EndGameMoneyManager::TransferMoney(int32_t healthMoney) {
    const bool escaped =
        InfoHolder && InfoHolder->playerState == game::InfoHolder::PlayerTypes::Escaped;
    const int32_t coins = InfoHolder ? InfoHolder->Money : 0;
    // An outcome is banked once, even if this screen is shown for it again.
    const bool pays = escaped && !InfoHolder->paid();
    auto* wallet = platform::FindObjectOfType<MoneyManager>();
    if (pays && !wallet) platform::Log::Error("EndGameMoneyManager: no wallet to pay into");
    const uint32_t walletBefore = wallet ? wallet->Money() : 0;

    if (!escaped) healthMoney = 0;
    if (pays && wallet) wallet->AddMoney(static_cast<uint32_t>(healthMoney));
    SetText(character, "+" + std::to_string(healthMoney));
    SetText(collected, std::to_string(coins));
    if (pays && wallet) wallet->AddMoney(static_cast<uint32_t>(coins));
    if (pays) {
        InfoHolder->MarkPaid();
        Data::SaveProgress("payout");
    }
    platform::EventLog::Write("payout", {{"outcome", escaped ? "Escaped" : "Died"},
                                         {"coins", coins},
                                         {"bonus", healthMoney},
                                         {"walletBefore", walletBefore},
                                         {"walletAfter", wallet ? wallet->Money() : walletBefore}});

    co_await platform::WaitSeconds{1};
    SetText(character, "+0");
    // The bonus joins the collected money on screen (and in the carried outcome).
    const int64_t total = int64_t{coins} + healthMoney;
    if (InfoHolder) InfoHolder->Money = static_cast<int32_t>(total);
    SetText(collected, std::to_string(total));
    co_await CountDown(total, escaped);

    co_await platform::WaitSeconds{1};
    platform::EventLog::Write("resultsDone", {{"collected", TextOf(collected)},
                                              {"saved", TextOf(saved)},
                                              {"character", TextOf(character)}});
    platform::SceneManager::LoadScene(0);
}

platform::Routine EndGameMoneyManager::CountDown(int64_t money, bool escaped) {
    if (money <= 0) co_return;
    // Step i is due 5 i / M seconds in, so the count takes 5 seconds whatever M is; steps that
    // fall due within one frame are shown together. Each step waits before it shows, so the
    // total with the bonus stays on screen for the first step.
    const double step = 5.0 / static_cast<double>(money);
    double elapsed = 0;
    for (int64_t i = 1; i <= money; ++i) {
        while (elapsed + 1e-6 < static_cast<double>(i) * step) {
            co_await platform::NextFrame{};
            elapsed += platform::Time::deltaTime();
        }
        SetText(collected, std::to_string(money - i));
        if (escaped) SetText(saved, std::to_string(i));
        platform::Audio::Play("resultsTick");
    }
}

}  // namespace game
