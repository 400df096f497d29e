#include "profile/RewardedAddButton.h"

#include "platform/Engine.h"
#include "platform/ads/AdService.h"
#include "profile/Adverts.h"
#include "scenes/TimeScale.h"

namespace game {
namespace {

/// Holds game time stopped for as long as it lives: a button switched off or destroyed while
/// its advert shows must not leave the game frozen for good.
class TimeStop {
public:
    static constexpr const char* kBy = "RewardedAddButton";

    TimeStop() { SetTimeScale(0, kBy); }
    ~TimeStop() {
        if (held_ && platform::Engine::Exists()) SetTimeScale(1, kBy);
    }
    TimeStop(const TimeStop&) = delete;
    TimeStop& operator=(const TimeStop&) = delete;
    void Release() {
        held_ = false;
        SetTimeScale(1, kBy);
    }

private:
    bool held_ = true;
};

}  // namespace

void RewardedAddButton::WatchAd() {
    if (!ShowRewardedAdvert()) return;
    StartRoutine(WaitForAdvert());
}

platform::Routine RewardedAddButton::WaitForAdvert() {
    TimeStop stop;
    while (platform::AdService::Current().IsShowing()) co_await platform::NextFrame{};
    stop.Release();
    OnAddWatched.Invoke();
}

}  // namespace game
