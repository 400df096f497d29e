#pragma once
#include <string>

#include "platform/Color.h"
#include "platform/Component.h"

namespace platform {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

/// A coloured picture filling its rect on a canvas: a named sprite (render/Sprites.h) or,
/// with no sprite, a plain rectangle. `fillAmount` shows part of it: from the left
/// (Horizontal), the bottom (Vertical) or clockwise from the top (Radial360); `fillFromEnd`
/// starts from the right, the top or counter-clockwise instead.
class Image : public Component {
public:
    std::string sprite;
    Color color = Color::White();
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  ///< 0..1; values outside are clamped when drawn
    bool fillFromEnd = false;
    bool preserveAspect = false;
    /// Takes presses that land on it, so they do not reach the game (a modal panel).
    bool raycastTarget = false;

    /// `fillAmount` clamped to 0..1.
    float ClampedFill() const { return fillAmount < 0 ? 0 : fillAmount > 1 ? 1 : fillAmount; }
};

}  // namespace platform
