#pragma once
// `--dump-ui FILE.json`: the interface on screen, as a screen reader would list it.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Rect.h"

namespace platform {
class SceneObject;
}

namespace app {

/// One control or label on screen, in the order the interface draws it.
struct UiElement {
    platform::SceneObject* object = nullptr;
    std::string kind;  ///< "button", "slider", "joystick", "label"
    std::string text;  ///< a button's label, a slider's value, a label's text
    /// Canvas units from the top of a letter line to its bottom, scale included: the smallest
    /// of the element's labels (a button may carry several); 0 with no label.
    float fontSize = 0;
    platform::Rect rect;        ///< canvas units, origin at the lower-left corner, y up
    bool visible = false;       ///< on the canvas and not under an opaque panel drawn later
    bool interactable = false;  ///< pressable now: not under a panel that takes presses
    platform::Vec2 direction;   ///< a joystick's deflection (0, 0 when let go)
};

/// The controls and labels of every active canvas, in drawing order (topmost last). A
/// button's own label is part of the button, not listed apart.
std::vector<UiElement> ListUi();

/// `[{"name", "kind", "text", "rect": [x, y, w, h], "visible", "interactable", "fontSize"}]`,
/// topmost first.
nlohmann::ordered_json DumpUi();
/// Writes DumpUi() to `path`; false (with a line on stderr) when it cannot.
bool WriteUiDump(const std::string& path);

}  // namespace app
