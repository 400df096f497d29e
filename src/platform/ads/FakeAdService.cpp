#include "platform/ads/FakeAdService.h"

#include "platform/Time.h"

namespace platform {

bool FakeAdService::IsReady(std::string_view placement) {
    return !IsShowing() && ready.contains(placement);
}

void FakeAdService::Show(std::string_view placement) {
    if (!IsReady(placement)) return;
    shown.emplace_back(placement);
    showing_ = showFrames > 0;
    shownAt_ = Time::frameCount();
}

bool FakeAdService::IsShowing() {
    if (!showing_) return false;
    long now = Time::frameCount();
    if (!showsAtOnce && now == shownAt_) return false;
    if (now > shownAt_ + showFrames) showing_ = false;
    return showing_;
}

}  // namespace platform
