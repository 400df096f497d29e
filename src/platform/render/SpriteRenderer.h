#pragma once
#include <string>

#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShapeValue.h"
#include "platform/render/SpriteMaskInteraction.h"

namespace platform {

/// Draws one sprite at its object's transform. Sprites are named (see render/Sprites.h) and
/// drawn procedurally by the backend at start-up.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();

    // The name and the size decide the bounds: writing either tells the visibility pass (see
    // ShapeValue), which otherwise keeps the bounds until the object moves.
    SpriteName sprite{ownShape().name, *this};  ///< sprite name; empty draws nothing
    SpriteSize size{ownShape().size, *this};    ///< world units at scale 1
    Color color = Color::White();           ///< multiplies the sprite's own colours
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
    bool flipX = false;
    bool flipY = false;
    /// The part of the sprite's rectangle drawn, as fractions of its width and height from its
    /// lower-left corner in the object's frame (a flipped picture is cut in the same place):
    /// what lies outside is cut off, not squeezed. Nothing is drawn when it holds no area.
    Vec2 cropMin{0, 0};
    Vec2 cropMax{1, 1};

    bool WorldBounds(Rect& out) const override;
};

}  // namespace platform
