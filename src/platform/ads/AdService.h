#pragma once
// Rewarded-video adverts, by placement name ("rewardedVideo"). The game asks whether an advert
// is ready, shows it (the call returns at once) and polls whether one is still showing.
#include <memory>
#include <string_view>

namespace platform {

class AdService {
public:
    virtual ~AdService() = default;
    /// An advert can be shown for `placement` now.
    virtual bool IsReady(std::string_view placement) = 0;
    /// Starts the advert for `placement`; does nothing when none is ready.
    virtual void Show(std::string_view placement) = 0;
    /// An advert is on screen.
    virtual bool IsShowing() = 0;

    /// The current engine's service: the one installed, else the demo service.
    static AdService& Current();
    /// Replaces the current engine's service (tests install a FakeAdService).
    static AdService& Install(std::unique_ptr<AdService> service);
};

}  // namespace platform
