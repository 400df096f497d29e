#include "content/Characters.h"

#include <string>

#include "platform/Content.h"
#include "platform/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

namespace game {
namespace {

platform::Color ToColor(const platform::ContentFile& file, const std::string& key) {
    auto c = file.Get<std::vector<float>>(key);
    if (c.size() != 3 && c.size() != 4)
        throw platform::ContentError(file.name() + ": key '" + key + "' needs 3 or 4 numbers");
    return {c[0], c[1], c[2], c.size() == 4 ? c[3] : 1.f};
}

}  // namespace

std::vector<platform::Template> CharacterTemplates() {
    auto file = platform::ContentFile::Load("characters");
    const size_t count = file.At("placeholders").size();
    std::vector<platform::Template> out;
    for (size_t i = 0; i < count; ++i) {
        const std::string key = "placeholders/" + std::to_string(i);
        // ContentFile paths walk objects only: read the entry through a file of its own.
        auto entry =
            platform::ContentFile::FromJson(file.name() + " " + key, file.At("placeholders")[i]);
        auto name = entry.Get<std::string>("name");
        auto sprite = entry.Get<std::string>("sprite");
        platform::Color color = ToColor(entry, "color");
        out.emplace_back(name, [sprite, color](platform::SceneObject& root) {
            root.tag = "Player";
            auto& renderer = root.AddComponent<platform::SpriteRenderer>();
            renderer.sprite = sprite;
            renderer.color = color;
        });
    }
    return out;
}

}  // namespace game
