#pragma once
#include <string>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

/// How a sprite interacts with sprite masks.
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

/// Draws one sprite at its object's transform. Sprites are named ("wall", "saw", ...) and drawn
/// procedurally by the renderer at start-up.
class SpriteRenderer : public Component {
public:
    std::string sprite;                  ///< sprite name; empty draws nothing
    Color color = Color::White();
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
    Vec2 size{1, 1};                     ///< world units at scale 1
    bool flipX = false;
    bool flipY = false;
};

}  // namespace platform
