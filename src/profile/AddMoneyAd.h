#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "profile/MoneyManager.h"

namespace game {

/// Pays a fixed sum for watching a rewarded advert, a fixed real-time delay after showing it.
class AddMoneyAd : public platform::Component {
public:
    uint32_t MoneyReward = 15;                 ///< paid per advert shown
    platform::Ref<MoneyManager> moneyManager;  ///< the first wallet, found at creation

    /// Real seconds from showing the advert to paying for it.
    static constexpr double kPayDelay = 10;

    void OnCreate() override;
    /// Wired to a control. Each press that finds an advert ready pays once, kPayDelay real
    /// seconds later, unless this object is switched off or destroyed before then.
    void OnClick_ShowAd();

private:
    platform::Routine PayLater();
};

}  // namespace game
