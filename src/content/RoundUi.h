#pragma once
// Interface elements of the round's screens from content entries: placements and labels, so
// that the results screen and the round's own interface are laid out the same way.
#include <string>

#include "platform/Content.h"
#include "platform/Math.h"

namespace platform {
class SceneObject;
class Text;
}  // namespace platform

namespace game::round_ui {

/// A new interface element under `parent`, placed by the entry's "anchor" ("top", "center",
/// "bottom", ...), "position" and "size".
platform::SceneObject& Element(const platform::ContentFile& file, const std::string& key,
                               const std::string& name, platform::SceneObject& parent);
/// An element with a label: the entry's "text" (optional), "fontSize", "color", "align"
/// (optional: "left", "center", "right") and "bold" (optional).
platform::Text& Label(const platform::ContentFile& file, const std::string& key,
                      const std::string& name, platform::SceneObject& parent);

}  // namespace game::round_ui
