#include "profile/AddMoneyAd.h"

#include "platform/Log.h"
#include "platform/Objects.h"
#include "profile/Adverts.h"
#include "profile/Data.h"

namespace game {

void AddMoneyAd::OnCreate() {
    moneyManager = platform::FindObjectOfType<MoneyManager>();
}

void AddMoneyAd::OnClick_ShowAd() {
    if (!ShowRewardedAdvert()) return;
    StartRoutine(PayLater());
}

platform::Routine AddMoneyAd::PayLater() {
    co_await platform::WaitRealSeconds{kPayDelay};
    if (!moneyManager) {
        platform::Log::Error("AddMoneyAd: no wallet to pay " + std::to_string(MoneyReward) +
                             " into");
        co_return;
    }
    moneyManager->AddMoney(MoneyReward);
    Data::SaveProgress("advert");
}

}  // namespace game
