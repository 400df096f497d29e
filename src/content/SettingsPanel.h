#pragma once
// The settings screen of the main menu: a button opening a panel of four toggles (sound
// effects, music, vibration, the joystick's side) and a close button. Every change is saved
// and applied at once; the joystick's side shows in the next round.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class ContentFile;
class SceneObject;
class Text;
}  // namespace platform

namespace game {

enum class SettingKind { Effects, Music, Vibration, StickSide };

/// One toggle's state and label: "<caption>: <on>" or "<caption>: <off>".
class SettingToggle : public platform::Component {
public:
    SettingKind kind = SettingKind::Effects;
    platform::Ref<platform::Text> label;
    std::string caption;
    std::string onText;
    std::string offText;

    /// For the stick: "on" is the right side.
    bool IsOn() const;
    void Flip();
    void Refresh();

    void OnEnable() override { Refresh(); }
};

/// "SettingsButton" on the menu's `canvas` and the "SettingsPanel" it opens (switched off).
/// Values from assets/content/mainmenu.json ("controls/settings").
void BuildSettingsControls(platform::SceneObject& canvas, const platform::ContentFile& f);

}  // namespace game
