#pragma once
// The results screen's character: the chosen character, lit in the outcome's colour, with the
// caption of the outcome and a cross after a death.
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Light2D;
}

namespace game {

class EndGameMoneyManager;

class CharacterPlace : public platform::Component {
public:
    platform::Ref<game::EndGameMoneyManager> EndGameMoneyManager;
    platform::Ref<platform::SceneObject> Cross;
    platform::Ref<platform::SceneObject> DiedText;
    platform::Ref<platform::SceneObject> EscapedText;
    platform::Color DiedColor{1, 0.2f, 0.2f, 1};
    platform::Color EscapedColor{0.3f, 1, 0.4f, 1};
    platform::Ref<platform::Light2D> light1;
    platform::Ref<platform::Light2D> light2;

    /// Rebuilds the stored character copy, shows it in the outcome's look and starts the count
    /// with the character's MaxHealth as the bonus. No outcome carried in shows the death look.
    void OnCreate() override;
};

}  // namespace game
