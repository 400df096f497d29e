#include "content/SettingsPanel.h"

#include "content/UiKit.h"
#include "platform/Content.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/Settings.h"

namespace game {
namespace {

using platform::ContentFile;
using platform::SceneObject;
using platform::Vec2;
namespace anchor = platform::anchor;

void Toggle(const char* name, SettingKind kind, SceneObject& panel, const ContentFile& f,
            const std::string& key, float y) {
    const std::string k = "controls/settings/";
    auto& button =
        ui::ButtonWithLabel(name, panel, anchor::kTop, {0, y}, ui::Pair(f, k + "toggleSize"), "",
                            f.Get<float>(k + "fontSize"));
    button.color = ui::ColorOf(f, k + "toggleColor");
    auto& toggle = button.sceneObject().AddComponent<SettingToggle>();
    toggle.kind = kind;
    toggle.caption = f.Get<std::string>(k + key + "/caption");
    toggle.onText = f.Get<std::string>(k + key + "/on");
    toggle.offText = f.Get<std::string>(k + key + "/off");
    toggle.label = button.sceneObject().children().front()->GetComponent<platform::Text>();
    toggle.Refresh();
    button.onClick.AddListener(toggle, [&toggle] { toggle.Flip(); });
}

}  // namespace

bool SettingToggle::IsOn() const {
    const Settings& s = TheSettings();
    switch (kind) {
        case SettingKind::Effects:
            return s.effectsOn;
        case SettingKind::Music:
            return s.musicOn;
        case SettingKind::Vibration:
            return s.vibrationOn;
        case SettingKind::StickSide:
            return s.stickSide == StickSide::Right;
    }
    return false;
}

void SettingToggle::Flip() {
    Settings& s = TheSettings();
    switch (kind) {
        case SettingKind::Effects:
            s.effectsOn = !s.effectsOn;
            break;
        case SettingKind::Music:
            s.musicOn = !s.musicOn;
            break;
        case SettingKind::Vibration:
            s.vibrationOn = !s.vibrationOn;
            break;
        case SettingKind::StickSide:
            s.stickSide = s.stickSide == StickSide::Right ? StickSide::Left : StickSide::Right;
            break;
    }
    SettingsChanged();
    Refresh();
}

void SettingToggle::Refresh() {
    if (label) label->text = caption + ": " + (IsOn() ? onText : offText);
}

void BuildSettingsControls(SceneObject& canvas, const ContentFile& f) {
    const std::string k = "controls/settings/";
    auto& open =
        ui::ButtonWithLabel("SettingsButton", canvas, anchor::kTop, ui::Pair(f, k + "position"),
                            ui::Pair(f, k + "size"), f.Get<std::string>(k + "text"),
                            f.Get<float>(k + "buttonFontSize"));
    // Under the questions built before it, which must cover it as they cover the rest.
    open.sceneObject().transform().SetAsFirstSibling();

    SceneObject& layer = SceneObject::Create("SettingsPanel", &canvas);
    layer.AddComponent<platform::RectTransform>().Stretch();
    auto& backdrop = layer.AddComponent<platform::Image>();
    backdrop.color = ui::ColorOf(f, "controls/confirm/backdrop");
    backdrop.raycastTarget = true;  // the menu under it takes no presses
    const Vec2 panelSize = ui::Pair(f, k + "panelSize");
    SceneObject& panel = ui::Element("Panel", layer, anchor::kCenter, {0, 0}, panelSize);
    panel.AddComponent<platform::Image>().color = ui::ColorOf(f, "controls/confirm/panelColor");
    SceneObject& title = ui::Element("Title", panel, anchor::kTop, {0, -110}, {panelSize.x, 140});
    ui::Label(title, f.Get<std::string>(k + "title"), f.Get<float>(k + "titleFontSize")).bold =
        true;

    const float first = f.Get<float>(k + "firstToggleY");
    const float step = f.Get<float>(k + "toggleStep");
    Toggle("EffectsToggle", SettingKind::Effects, panel, f, "effects", first);
    Toggle("MusicToggle", SettingKind::Music, panel, f, "music", first - step);
    Toggle("VibrationToggle", SettingKind::Vibration, panel, f, "vibration", first - 2 * step);
    Toggle("StickSideToggle", SettingKind::StickSide, panel, f, "stick", first - 3 * step);

    auto& close =
        ui::ButtonWithLabel("SettingsClose", panel, anchor::kBottom,
                            {0, f.Get<float>(k + "closeY")}, ui::Pair(f, k + "closeSize"),
                            f.Get<std::string>(k + "close"), f.Get<float>(k + "fontSize"));
    close.color = ui::ColorOf(f, k + "closeColor");
    layer.SetActive(false);

    platform::Ref<SceneObject> shown = &layer;
    open.onClick.AddListener(open, [shown] {
        if (shown) shown->SetActive(true);
    });
    close.onClick.AddListener(close, [shown] {
        if (shown) shown->SetActive(false);
    });
}

}  // namespace game
