#pragma once
#include "platform/Color.h"
#include "platform/render/Renderer.h"

namespace platform {

/// Draws the mesh of the MeshFilter on its object, filled with `color`. A mesh can also mark
/// where masked sprites show (`isMask`) and lift the darkness layer (`lightsDarkness`): the view
/// cone reveals what the player can see that way.
class MeshRenderer : public Renderer {
public:
    Color color = Color::White();
    /// Draw the filled mesh in sorting order; off for a mesh that only masks or lights.
    bool drawFill = true;
    /// Counts as a sprite mask region (see SpriteMaskInteraction).
    bool isMask = false;
    /// Adds `lightColor` over its area into the darkness layer.
    bool lightsDarkness = false;
    Color lightColor = Color::White();

    bool WorldBounds(Rect& out) const override;
};

}  // namespace platform
