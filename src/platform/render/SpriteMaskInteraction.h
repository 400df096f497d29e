#pragma once

namespace platform {

/// How a sprite or a world label interacts with sprite masks (SpriteMask, and mesh renderers
/// marked as masks).
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

}  // namespace platform
