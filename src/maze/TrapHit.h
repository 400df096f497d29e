#pragma once
// What the saw and the spikes share when a body touches them.
#include <cstdint>

#include "platform/Math.h"
#include "platform/physics/Collider2D.h"

namespace game {

/// Damage of a trap or the zone: more than any character's health.
inline constexpr int kTrapDamage = 1000;

/// Whether the point of `other` nearest to `trapPosition` lies inside a cell's inside area (on
/// `insideMask`) that overlaps a 1 x 1 box at `probe`. False when no area is there: the test
/// that keeps a trap from reaching through a wall.
bool NearestPointInsideArea(platform::Vec2 probe, platform::Vec2 trapPosition,
                            const platform::Collider2D& other, uint32_t insideMask);

/// Deals kTrapDamage to a player's or bot's PlayerHealth. Other tags, and tagged bodies
/// without health, are left alone. True when a hit was dealt.
bool HitCharacter(const platform::Collider2D& other);

}  // namespace game
