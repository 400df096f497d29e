#pragma once
#include <string>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/render/Registry.h"
#include "platform/render/SpriteMaskInteraction.h"

namespace platform {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

/// A text label, on the UI canvas (placed by its RectTransform, or filling its parent's rect)
/// or, with no canvas above it, in the world at its object's transform.
class Text : public Component, public RegistryEntry {
public:
    std::string text;
    float fontSize = 48;  ///< canvas pixels at the 1080 x 1920 reference resolution
    Color color = Color::White();
    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    bool bold = false;
    /// On a canvas: break lines at the rect's width (else one line that may overflow).
    bool wrap = true;

    // In the world only.
    /// World units per canvas pixel of `fontSize`, before the object's scale: a label of
    /// fontSize 48 stands 0.48 units tall at scale 1.
    float worldUnitsPerPixel = 0.01f;
    std::string sortingLayer = "Labels";
    int sortingOrder = 0;
    /// Like a sprite's, clipped to the masks. Inside masks, the whole label also waits for
    /// `maskAnchor` to be inside one: a name shows only while its bot does.
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
    /// World offset from the label to the point that must lie inside a mask (see above).
    Vec2 maskAnchor{};

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
