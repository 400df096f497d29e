#pragma once
#include <string>

#include "platform/Color.h"
#include "platform/Component.h"

namespace platform {

enum class TextAlign { Left, Center, Right };

/// A text label, on the UI canvas (RectTransform-like placement by the canvas) or in the world
/// at its object's transform.
class Text : public Component {
public:
    std::string text;
    float fontSize = 48;  ///< canvas pixels at the 1080 x 1920 reference resolution
    Color color = Color::White();
    TextAlign align = TextAlign::Center;
};

}  // namespace platform
