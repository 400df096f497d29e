#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/ads/AdService.h"

namespace platform {

/// A scripted advert service for tests. Placements listed in `ready` are ready while nothing
/// shows; a shown advert reports showing for `showFrames` engine frames after the frame of the
/// Show call (0: never reports showing), or until Finish().
class FakeAdService : public AdService {
public:
    std::set<std::string, std::less<>> ready{"rewardedVideo"};
    int showFrames = 3;
    /// Whether the advert shows at once in the Show call's own frame (a slow service may only
    /// report it a frame later).
    bool showsAtOnce = true;
    /// Every placement passed to Show, in order.
    std::vector<std::string> shown;

    bool IsReady(std::string_view placement) override;
    void Show(std::string_view placement) override;
    bool IsShowing() override;
    /// Ends the advert now.
    void Finish() { showing_ = false; }

private:
    bool showing_ = false;
    long shownAt_ = 0;
};

}  // namespace platform
