#pragma once
// `--kill-player-after SECONDS` (hidden, for tests): the player's character dies SECONDS of game
// time after it first comes into the round, the way the shrinking zone kills it, so that what
// follows a death (the revive offer, the advert, the round's end) can be played through on any
// maze instead of on one where a trap happens to get it.
namespace platform {
struct LoopSettings;
}

namespace app {

/// Installs the kill on the loop's before-frame hook, after whatever is there. It kills once.
void InstallPlayerKill(platform::LoopSettings& loop, double seconds);

}  // namespace app
