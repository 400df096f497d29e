#pragma once
// Small builders for interface elements, shared by the scenes' content code.
#include <string>

#include "platform/Color.h"
#include "platform/Content.h"
#include "platform/Math.h"
#include "profile/AnimationCurve.h"

namespace platform {
class Button;
class SceneObject;
class Text;
}  // namespace platform

namespace game::ui {

/// Two numbers at `key`.
platform::Vec2 Pair(const platform::ContentFile& f, const std::string& key);
/// "#RRGGBB[AA]" or four numbers at `key`.
platform::Color ColorOf(const platform::ContentFile& f, const std::string& key);

/// An easing curve at `key`: {"keys": [[time, value], ...], "smooth": bool}.
AnimationCurve CurveOf(const platform::ContentFile& f, const std::string& key);

/// A child of `parent` centred `pos` canvas units from its `at` point, `size` big.
platform::SceneObject& Element(const char* name, platform::SceneObject& parent, platform::Vec2 at,
                               platform::Vec2 pos, platform::Vec2 size);
platform::Text& Label(platform::SceneObject& o, std::string text, float fontSize);
/// A button with a bold label filling it.
platform::Button& ButtonWithLabel(const char* name, platform::SceneObject& parent,
                                  platform::Vec2 at, platform::Vec2 pos, platform::Vec2 size,
                                  const std::string& text, float fontSize);

}  // namespace game::ui
