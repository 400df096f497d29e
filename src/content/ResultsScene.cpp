// The results screen: the character lit in the outcome's colour, its caption, the cross after a
// death, and the money count. Looks and texts come from assets/content/results.json.
#include <optional>
#include <string>

#include "content/Characters.h"
#include "content/MazeContent.h"
#include "content/RoundSetup.h"
#include "content/RoundUi.h"
#include "content/Scenes.h"
#include "platform/Content.h"
#include "platform/Objects.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/CharactersContainer.h"
#include "profile/Data.h"
#include "round/CharacterPlace.h"
#include "round/EndGameMoneyManager.h"

namespace game {
namespace {

using platform::ContentFile;
using platform::SceneObject;
namespace ui = round_ui;

void ResultsCamera(const ContentFile& file) {
    auto& camera = platform::Camera::CreateMain(file.Get<float>("camera/orthographicSize"));
    camera.backgroundColor = ReadColor(file, "camera/background");
    // The darkness the two lights stand out against.
    SceneObject::Create("Darkness").AddComponent<platform::AmbientLight2D>().color =
        ReadColor(file, "camera/ambient");
}

platform::SpriteRenderer& WorldSprite(const ContentFile& file, const std::string& key,
                                      SceneObject& o) {
    auto& s = o.AddComponent<platform::SpriteRenderer>();
    s.sprite = file.Get<std::string>(key + "/sprite", std::string());
    s.size = ReadVec2(file, key + "/size");
    s.sortingLayer = file.Get<std::string>(key + "/sortingLayer");
    s.sortingOrder = file.Get<int>(key + "/sortingOrder");
    return s;
}

platform::Light2D& CharacterLight(const ContentFile& file, const std::string& key,
                                  SceneObject& parent) {
    auto& o = SceneObject::Create(key, &parent);
    o.transform().SetLocalPosition(
        platform::Vec3{ReadVec2(file, "character/" + key + "/position")});
    auto& light = o.AddComponent<platform::Light2D>();
    light.intensity = file.Get<float>("character/" + key + "/intensity");
    light.innerRadius = file.Get<float>("character/" + key + "/innerRadius");
    light.outerRadius = file.Get<float>("character/" + key + "/outerRadius");
    return light;
}

/// A row of the money table: its caption, an optional icon and the value label.
platform::Text& MoneyRow(const ContentFile& file, const std::string& key, SceneObject& canvas) {
    ui::Label(file, key + "/caption", key + " Caption", canvas);
    if (file.Has(key + "/icon"))
        ui::Element(file, key + "/icon", key + " Icon", canvas)
            .AddComponent<platform::Image>()
            .sprite = file.Get<std::string>(key + "/icon/sprite");
    return ui::Label(file, key + "/value", key, canvas);
}

}  // namespace

void BuildResultsScene() {
    auto file = ContentFile::Load("results");
    // Its own templates: the profile rebuilds the stored character copy from them.
    SceneObject::Create("Characters").AddComponent<CharactersContainer>().Characters =
        CharacterTemplates();
    ResultsCamera(file);

    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<platform::Canvas>();
    auto& escapedText = ui::Label(file, "escapedText", "Escaped Text", canvas);
    auto& diedText = ui::Label(file, "diedText", "Died Text", canvas);

    auto& money = SceneObject::Create("EndGameMoneyManager").AddComponent<EndGameMoneyManager>();
    money.collected = MoneyRow(file, "collected", canvas);
    money.character = MoneyRow(file, "bonus", canvas);
    money.saved = MoneyRow(file, "saved", canvas);

    // Last: the character place starts the count as it is created.
    auto& shown = SceneObject::Create("Character");
    shown.SetActive(false);  // its creation waits for the wiring below
    shown.transform().SetLocalPosition(platform::Vec3{ReadVec2(file, "character/position")});
    WorldSprite(file, "character", shown);
    auto& cross = SceneObject::Create("Cross", &shown);
    WorldSprite(file, "cross", cross).color = ReadColor(file, "cross/color");
    auto& place = shown.AddComponent<CharacterPlace>();
    place.EndGameMoneyManager = money;
    place.Cross = cross;
    place.DiedText = diedText.sceneObject();
    place.EscapedText = escapedText.sceneObject();
    place.DiedColor = ReadColor(file, "character/diedColor");
    place.EscapedColor = ReadColor(file, "character/escapedColor");
    place.light1 = CharacterLight(file, "light1", shown);
    place.light2 = CharacterLight(file, "light2", shown);
    // `--character I` played character I without saving the choice: show and pay for that one.
    auto* data = platform::FindObjectOfType<Data>();
    const std::optional<int> played = TheRoundSetup().character;
    const uint32_t saved = data ? data->Character : 0;
    if (data && played && *played >= 0) data->Character = static_cast<uint32_t>(*played);
    shown.SetActive(true);
    if (data) data->Character = saved;
}

}  // namespace game
