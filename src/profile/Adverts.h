#pragma once
// The one advert placement the game uses, shared by its two advert controls.

namespace game {

inline constexpr const char* kRewardedPlacement = "rewardedVideo";

/// Shows the rewarded advert when the service has one ready; returns whether it did. Writes
/// the `advert` line of the event log either way.
bool ShowRewardedAdvert();

}  // namespace game
