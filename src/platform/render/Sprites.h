#pragma once
// The sprites every backend draws at start-up, by name. Each is a square picture; a
// SpriteRenderer's `size` and scale stretch it. Pictures that face a way face up (+y), except
// the spike, which points +x from a wall on its left.
#include <span>
#include <string_view>

#include "platform/render/Pixels.h"

namespace platform::sprites {

inline constexpr std::string_view kSquare = "square";        ///< plain white
inline constexpr std::string_view kCircle = "circle";        ///< white disc
inline constexpr std::string_view kRing = "ring";            ///< white circle outline
inline constexpr std::string_view kGlow = "glow";            ///< white, fading from the centre
inline constexpr std::string_view kFloor = "floor";          ///< floor tile
inline constexpr std::string_view kWall = "wall";            ///< wall block
inline constexpr std::string_view kCharacter = "character";  ///< round body, eyes to the front
inline constexpr std::string_view kSaw = "saw";              ///< toothed blade
inline constexpr std::string_view kSpike = "spike";          ///< three spikes pointing +x
inline constexpr std::string_view kCoin = "coin";
inline constexpr std::string_view kCross = "cross";      ///< red X
inline constexpr std::string_view kArrow = "arrow";      ///< white arrow pointing up
inline constexpr std::string_view kZone = "zone";        ///< red edge of the shrinking zone
inline constexpr std::string_view kMarking = "marking";  ///< hazard stripes under a trap
inline constexpr std::string_view kPlate = "plate";      ///< pressure plate
inline constexpr std::string_view kButton = "button";    ///< rounded rectangle
inline constexpr std::string_view kPanel = "panel";      ///< rounded rectangle, small corners

/// Every name above.
std::span<const std::string_view> Names();
/// The picture of a sprite, drawn procedurally; empty for an unknown name.
Pixels Draw(std::string_view name);

}  // namespace platform::sprites
