#pragma once
// The immediate-mode interface: labels drawn for one frame by components' OnImmediateGui.
// Rectangles are screen pixels with the origin at the top-left corner and y down, the way
// such layouts are written.
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Rect.h"

namespace platform {

// clang-format off
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
// clang-format on

struct GuiStyle {
    int fontSize = 24;  ///< pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color textColor = Color::White();
    bool bold = false;
};

class Gui {
public:
    struct Label {
        Rect rect;  ///< pixels, top-left origin, y down
        std::string text;
        GuiStyle style;
    };

    /// Draws `text` in `rect` this frame, over everything else.
    static void DrawLabel(Rect rect, std::string text, const GuiStyle& style = {});
    /// The labels drawn so far this frame, in call order.
    static const std::vector<Label>& labels();
};

}  // namespace platform
