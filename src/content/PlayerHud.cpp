#include "content/PlayerHud.h"

#include <string>

#include "content/Characters.h"
#include "content/LevelContent.h"
#include "content/MazeContent.h"
#include "content/RoundSetup.h"
#include "maze/MazeActivator.h"
#include "platform/Content.h"
#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "player/AbilityCooldown.h"
#include "player/CameraFollow.h"
#include "player/CooldownTimer.h"
#include "player/PlayerHolder.h"
#include "profile/CharactersContainer.h"
#include "profile/Data.h"
#include "profile/Settings.h"

namespace game {
namespace {

using platform::ContentFile;
using platform::SceneObject;
using platform::Vec2;

/// With `mirrored`, the control sits as far from the other side of the screen: the anchor and
/// the x position flip.
platform::RectTransform& Place(SceneObject& o, const ContentFile& f, const std::string& key,
                               Vec2 anchorAt, bool mirrored = false) {
    Vec2 position = ReadVec2(f, key + "/position");
    if (mirrored) {
        anchorAt.x = 1 - anchorAt.x;
        position.x = -position.x;
    }
    return o.AddComponent<platform::RectTransform>().Set(anchorAt, position,
                                                         ReadVec2(f, key + "/size"));
}

/// The player's choice of hand: the joystick on the right puts the ability button on the left,
/// where the stick was, so that the two never overlap.
bool StickOnTheRight() {
    return TheSettings().stickSide == StickSide::Right;
}

/// `--hold-stick`: keeps a finger on the joystick at a fixed deflection, through the same
/// pointer input a thumb gives, from the spawn on.
class HoldStick : public platform::Component {
public:
    platform::Ref<platform::Joystick> stick;
    Vec2 direction;

    void Update() override {
        // A revive lets go of the stick: take it again.
        if (!stick || !stick->isActiveAndEnabled() || stick->isHeld()) return;
        PushStick(*stick, direction);
    }
};

/// `--character I`: the stored copy becomes character I for this run; the saved choice stays.
void UseCharacterOfTheRun() {
    const auto& wanted = TheRoundSetup().character;
    if (!wanted) return;
    auto* data = platform::FindObjectOfType<Data>();
    auto* container = platform::FindObjectOfType<CharactersContainer>();
    if (!data || !container) return;
    const auto i = static_cast<size_t>(*wanted);
    if (i >= container->Characters.size()) {
        platform::Log::Warn("--character " + std::to_string(i) + ": there are only " +
                            std::to_string(container->Characters.size()) + " characters");
        return;
    }
    const SceneObject& profile = data->sceneObject();
    const SceneObject* stored =
        profile.children().empty() ? nullptr : profile.children().front().get();
    const platform::Template& chosen = container->Characters[i];
    // The copy a restart handed back is already this character: keep it.
    if (stored && stored->sourceTemplate() && stored->sourceTemplate()->name() == chosen.name())
        return;
    const uint32_t saved = data->Character;
    data->Character = static_cast<uint32_t>(i);
    data->LoadCharacter();
    data->Character = saved;
}

/// Spawns the player when the level is ready.
void Spawn(PlayerHolder& holder, const platform::Ref<SceneObject>& hud) {
    if (hud) hud->SetActive(true);
    UseCharacterOfTheRun();
    holder.SpawnPlayer();
    if (auto stick = TheRoundSetup().holdStick; stick && holder.Joystick) {
        auto& hold = holder.sceneObject().AddComponent<HoldStick>();
        hold.stick = holder.Joystick;
        hold.direction = *stick;
    }
}

}  // namespace

using platform::ContentFile;
using platform::SceneObject;

platform::Joystick& MakeJoystick(const ContentFile& f, SceneObject& hud) {
    SceneObject& o = SceneObject::Create("Joystick", &hud);
    Place(o, f, "joystick", platform::anchor::kBottomLeft, StickOnTheRight());
    auto& stick = o.AddComponent<platform::Joystick>();
    stick.baseColor = ReadColor(f, "joystick/baseColor");
    stick.knobColor = ReadColor(f, "joystick/knobColor");
    stick.knobSize = f.Get<float>("joystick/knobSize");
    return stick;
}

/// The button, an icon, and over them the countdown's fill, which AbilityCooldown starts with
/// the player's cooldown on each press.
platform::Button& MakeAbilityButton(const ContentFile& f, SceneObject& hud) {
    SceneObject& o = SceneObject::Create("Ability Button", &hud);
    Place(o, f, "abilityButton", platform::anchor::kBottomRight, StickOnTheRight());
    auto& button = o.AddComponent<platform::Button>();
    button.sprite = f.Get<std::string>("abilityButton/sprite");
    button.color = ReadColor(f, "abilityButton/color");

    SceneObject& icon = SceneObject::Create("Ability Icon", &o);
    icon.AddComponent<platform::RectTransform>().Set(platform::anchor::kCenter, {0, 0},
                                                     ReadVec2(f, "abilityButton/icon/size"));
    auto& iconImage = icon.AddComponent<platform::Image>();
    iconImage.sprite = f.Get<std::string>("abilityButton/icon/sprite");
    iconImage.color = ReadColor(f, "abilityButton/icon/color");

    SceneObject& fillObject = SceneObject::Create("Ability Cooldown", &o);
    fillObject.AddComponent<platform::RectTransform>().Stretch();
    auto& fill = fillObject.AddComponent<platform::Image>();
    fill.sprite = f.Get<std::string>("abilityButton/cooldown/sprite");
    fill.color = ReadColor(f, "abilityButton/cooldown/color");
    fill.fillMethod = platform::FillMethod::Radial360;
    auto& timer = fillObject.AddComponent<CooldownTimer>();
    timer.button = button;

    auto& cooldown = o.AddComponent<AbilityCooldown>();
    cooldown._cooldownTimer = timer;
    button.onClick.AddListener(cooldown, [&cooldown] { cooldown.Cooldown(); });
    return button;
}

void PushStick(platform::Joystick& stick, platform::Vec2 direction) {
    const platform::Rect r = platform::RectTransform::CanvasRect(stick.sceneObject());
    const float radius = std::min(r.width, r.height) / 2;
    if (!stick.isHeld())
        platform::Input::PressPointer(platform::Canvas::CanvasToScreen(r.center()));
    platform::Input::MovePointer(platform::Canvas::CanvasToScreen(r.center() + direction * radius));
}

void BuildPlayerHud(const Level& level) {
    const ContentFile f = ContentFile::Load("playerhud");
    if (!level.camera || !level.canvas || !level.activator) {
        platform::Log::Error("BuildPlayerHud: the level has no camera, canvas or activator");
        return;
    }
    auto& follow = level.camera->AddComponent<CameraFollow>();
    // The templates, for the run's own character and for the tools to tell which one plays.
    SceneObject::Create("Characters").AddComponent<CharactersContainer>().Characters =
        CharacterTemplates();

    // Hidden while the level loads; the spawn shows it.
    SceneObject& hud = SceneObject::Create("Player HUD", level.canvas.get());
    hud.AddComponent<platform::RectTransform>().Stretch();
    platform::Joystick& stick = MakeJoystick(f, hud);
    platform::Button& button = MakeAbilityButton(f, hud);
    hud.SetActive(false);

    auto& holder = SceneObject::Create("PlayerHolder").AddComponent<PlayerHolder>();
    holder.Camera = follow;
    holder.AbilityButton = button;
    holder.Joystick = stick;
    level.activator->MazeActivationFinished.AddListener(
        holder, [&holder, hudRef = platform::Ref<SceneObject>(hud)] { Spawn(holder, hudRef); });
}

}  // namespace game
