#include "content/RoundUi.h"

#include "content/MazeContent.h"
#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game::round_ui {
namespace {

platform::Vec2 Anchor(const platform::ContentFile& file, const std::string& key) {
    const std::string name = file.Get<std::string>(key, std::string("top"));
    namespace a = platform::anchor;
    if (name == "top") return a::kTop;
    if (name == "center") return a::kCenter;
    if (name == "bottom") return a::kBottom;
    if (name == "left") return a::kLeft;
    if (name == "right") return a::kRight;
    if (name == "topLeft") return a::kTopLeft;
    if (name == "topRight") return a::kTopRight;
    if (name == "bottomLeft") return a::kBottomLeft;
    if (name == "bottomRight") return a::kBottomRight;
    throw platform::ContentError(file.name() + ": key '" + key + "' is \"" + name +
                                 "\", expected top, center, bottom, left, right or a corner");
}

platform::TextAlign Align(const platform::ContentFile& file, const std::string& key) {
    const std::string name = file.Get<std::string>(key, std::string("center"));
    if (name == "left") return platform::TextAlign::Left;
    if (name == "center") return platform::TextAlign::Center;
    if (name == "right") return platform::TextAlign::Right;
    throw platform::ContentError(file.name() + ": key '" + key + "' is \"" + name +
                                 "\", expected left, center or right");
}

}  // namespace

platform::SceneObject& Element(const platform::ContentFile& file, const std::string& key,
                               const std::string& name, platform::SceneObject& parent) {
    auto& o = platform::SceneObject::Create(name, &parent);
    o.AddComponent<platform::RectTransform>().Set(Anchor(file, key + "/anchor"),
                                                  ReadVec2(file, key + "/position"),
                                                  ReadVec2(file, key + "/size"));
    return o;
}

platform::Text& Label(const platform::ContentFile& file, const std::string& key,
                      const std::string& name, platform::SceneObject& parent) {
    auto& text = Element(file, key, name, parent).AddComponent<platform::Text>();
    text.text = file.Get<std::string>(key + "/text", std::string());
    text.fontSize = file.Get<float>(key + "/fontSize");
    text.color = ReadColor(file, key + "/color");
    text.align = Align(file, key + "/align");
    text.bold = file.Get<bool>(key + "/bold", false);
    return text;
}

}  // namespace game::round_ui
