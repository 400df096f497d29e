#include "content/UiKit.h"

#include <vector>

#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game::ui {

using platform::Color;
using platform::ContentFile;
using platform::SceneObject;
using platform::Vec2;

Vec2 Pair(const ContentFile& f, const std::string& key) {
    auto v = f.Get<std::vector<float>>(key);
    if (v.size() != 2)
        throw platform::ContentError(f.name() + ": key '" + key + "' needs 2 numbers");
    return {v[0], v[1]};
}

Color ColorOf(const ContentFile& f, const std::string& key) {
    if (f.At(key).is_string()) {
        auto c = Color::FromHexString(f.Get<std::string>(key));
        if (!c) throw platform::ContentError(f.name() + ": key '" + key + "' is not #RRGGBB[AA]");
        return *c;
    }
    auto v = f.Get<std::vector<float>>(key);
    if (v.size() != 4)
        throw platform::ContentError(f.name() + ": key '" + key + "' needs 4 numbers");
    return {v[0], v[1], v[2], v[3]};
}

AnimationCurve CurveOf(const ContentFile& f, const std::string& key) {
    AnimationCurve curve;
    curve.smooth = f.Get<bool>(key + "/smooth");
    for (const auto& k : f.At(key + "/keys")) {
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
            throw platform::ContentError(f.name() + ": key '" + key +
                                         "/keys' needs [time, value] pairs");
        curve.keys.push_back({k[0].get<float>(), k[1].get<float>()});
    }
    return curve;
}

SceneObject& Element(const char* name, SceneObject& parent, Vec2 at, Vec2 pos, Vec2 size) {
    SceneObject& o = SceneObject::Create(name, &parent);
    o.AddComponent<platform::RectTransform>().Set(at, pos, size);
    return o;
}

platform::Text& Label(SceneObject& o, std::string text, float fontSize) {
    auto& t = o.AddComponent<platform::Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    return t;
}

platform::Button& ButtonWithLabel(const char* name, SceneObject& parent, Vec2 at, Vec2 pos,
                                  Vec2 size, const std::string& text, float fontSize) {
    SceneObject& o = Element(name, parent, at, pos, size);
    auto& button = o.AddComponent<platform::Button>();
    SceneObject& label = SceneObject::Create("Label", &o);
    label.AddComponent<platform::RectTransform>().Stretch();
    Label(label, text, fontSize).bold = true;
    return button;
}

}  // namespace game::ui
