#include "profile/Adverts.h"

#include "platform/ads/AdService.h"
#include "platform/tools/EventLog.h"

namespace game {

bool ShowRewardedAdvert() {
    auto& service = platform::AdService::Current();
    bool ready = service.IsReady(kRewardedPlacement);
    if (ready) service.Show(kRewardedPlacement);
    platform::EventLog::Write("advert", {{"placement", kRewardedPlacement}, {"shown", ready}});
    return ready;
}

}  // namespace game
