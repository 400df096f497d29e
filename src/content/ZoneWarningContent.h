#pragma once
// The warning before each of the zone's steps, from "zone/warning" in assets/content/level.json.

namespace game {

struct Level;

/// Adds the warning to the level: the dashed outline of the next edge, the flashing countdown
/// and the banner line. Call it after the bots have joined: it speaks through their banner.
void JoinZoneWarning(const Level& level);

}  // namespace game
