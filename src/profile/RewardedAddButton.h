#pragma once
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Routine.h"

namespace game {

/// Shows a rewarded advert with game time stopped, then rewards the player through
/// OnAddWatched. It does not tell a watched advert from a skipped or failed one.
class RewardedAddButton : public platform::Component {
public:
    /// Invoked once per shown advert, as soon as the service reports none showing any more.
    platform::Event<> OnAddWatched;

    /// Wired to a control. Does nothing when no advert is ready; otherwise shows one and stops
    /// time until it has gone (this may all happen within the press's own frame).
    void WatchAd();

private:
    platform::Routine WaitForAdvert();
};

}  // namespace game
