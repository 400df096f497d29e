#pragma once
// The round-end steps that the escape and the death endings share.
#include "round/InfoHolder.h"

namespace game {

/// Carries `holder` over the scene change, writes `outcome` and the round's money into it and
/// loads the scene after the active one (the results screen). Only the first ending of a round
/// acts: once the results screen has been asked for, later calls change nothing and return
/// false.
bool EndRound(InfoHolder& holder, InfoHolder::PlayerTypes outcome);

}  // namespace game
