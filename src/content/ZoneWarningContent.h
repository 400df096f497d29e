#pragma once
// The warning before each of the zone's steps, from "zone/warning" in assets/content/level.json.
#include "platform/Content.h"

namespace game {

class ZoneWarning;
struct Level;

/// Gives the warning its lead time, dashes, flashing and banner line. Throws a ContentError
/// naming the key for a negative lead, a dash or width that is not positive, a negative gap.
void ConfigureZoneWarning(ZoneWarning& warning, const platform::ContentFile& level);

/// Adds the warning to the level: the dashed outline of the next edge, the flashing countdown
/// and the banner line. Call it after the bots have joined: it speaks through their banner.
void JoinZoneWarning(const Level& level);

}  // namespace game
