/*
 * Builds the round's menus onto the level's canvas from gamemenu.json: a hint, a spectate button,
 * and a pause button with the overlay it opens. Child order does the layering: the hint and the
 * two buttons move to the front of the canvas's child list, under what is already there, while the
 * overlay stays at the end where it was created. Buttons act through listeners that switch the
 * overlay object, flip the camera's view or call a component placed on the button's own object.
 */
#include "content/GameMenus.h"

#include "content/LevelContent.h"
#include "content/UiKit.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/CameraFollow.h"
#include "round/ClickToRestart.h"
#include "scenes/GoToScene.h"
#include "scenes/PauseOverlay.h"

namespace game {
namespace {

using platform::ContentFile;
using platform::SceneObject;
namespace anchor = platform::anchor;

// Size and font size are shared by the overlay's buttons; `key` picks the rest, so "resume" reads
// overlay/resume/position, text and color.
platform::Button& OverlayButton(const char* name, SceneObject& overlay, const ContentFile& f,
                                const std::string& key) {
    auto& b = ui::ButtonWithLabel(
        name, overlay, anchor::kCenter, ui::Pair(f, "overlay/" + key + "/position"),
        ui::Pair(f, "overlay/buttonSize"), f.Get<std::string>("overlay/" + key + "/text"),
        f.Get<float>("overlay/fontSize"));
    b.color = ui::ColorOf(f, "overlay/" + key + "/color");
    return b;
}

void PauseMenu(SceneObject& canvas, const ContentFile& f) {
    // The overlay is drawn over the whole HUD: it is the canvas's last child.
    SceneObject& overlay = SceneObject::Create("PauseOverlay", &canvas);
    // Off before anything is added, so the overlay is not active half-built; the pause button
    // switches it on.
    overlay.SetActive(false);
    overlay.AddComponent<platform::RectTransform>().Stretch();
    auto& backdrop = overlay.AddComponent<platform::Image>();
    backdrop.color = ui::ColorOf(f, "overlay/backdrop");
    backdrop.raycastTarget = true;  // the paused round's controls under it take no presses
    overlay.AddComponent<PauseOverlay>();
    // From the centre, as the buttons are: on a taller screen it stays just above them.
    SceneObject& title =
        ui::Element("PauseTitle", overlay, anchor::kCenter, ui::Pair(f, "overlay/title/position"),
                    ui::Pair(f, "overlay/title/size"));
    ui::Label(title, f.Get<std::string>("overlay/title/text"),
              f.Get<float>("overlay/title/fontSize"))
        .bold = true;

    // Copied into the resume and pause listeners and tested there, so a press with no overlay left
    // does nothing.
    platform::Ref<SceneObject> shown = &overlay;
    auto& resume = OverlayButton("ResumeButton", overlay, f, "resume");
    resume.onClick.AddListener(resume, [shown] {
        if (shown) shown->SetActive(false);
    });
    auto& restart = OverlayButton("RestartButton", overlay, f, "restart");
    auto& restarter = restart.sceneObject().AddComponent<ClickToRestart>();
    // The component sits on the button's own object, so the captured reference is good for as long
    // as that object keeps it.
    restart.onClick.AddListener(restarter, [&restarter] { restarter.OnClick_Restart(); });
    auto& menu = OverlayButton("MainMenuButton", overlay, f, "menu");
    auto& go = menu.sceneObject().AddComponent<GoToScene>();
    menu.onClick.AddListener(go, [&go] { go.LoadScene(0); });

    auto& pause = ui::ButtonWithLabel(
        "PauseButton", canvas, anchor::kTopRight, ui::Pair(f, "pauseButton/position"),
        ui::Pair(f, "pauseButton/size"), f.Get<std::string>("pauseButton/text"),
        f.Get<float>("pauseButton/fontSize"));
    pause.onClick.AddListener(pause, [shown] {
        if (shown) shown->SetActive(true);
    });
    // Under the overlay, so that a press on the overlay never reaches it.
    pause.sceneObject().transform().SetAsFirstSibling();
}

/// Tab's job for a thumb: switches the view to a rival and back.
void SpectateControl(const Level& level, const ContentFile& f) {
    auto& watch = ui::ButtonWithLabel(
        "SpectateButton", *level.canvas, anchor::kTopRight, ui::Pair(f, "spectateButton/position"),
        ui::Pair(f, "spectateButton/size"), f.Get<std::string>("spectateButton/text"),
        f.Get<float>("spectateButton/fontSize"));
    watch.color = ui::ColorOf(f, "spectateButton/color");
    // Looked up once, so CameraFollow must be on the camera before the menus are built; BuildLevel
    // does not add it. Without one the button shows but does nothing.
    platform::Ref<CameraFollow> follow = level.camera->GetComponent<CameraFollow>();
    watch.onClick.AddListener(watch, [follow] {
        if (follow) follow->FlipView();
    });
    // Under the overlays, as the pause control is.
    watch.sceneObject().transform().SetAsFirstSibling();
}

void SpectateHint(SceneObject& canvas, const ContentFile& f) {
    SceneObject& hint =
        ui::Element("SpectateHint", canvas, anchor::kBottom, ui::Pair(f, "spectateHint/position"),
                    ui::Pair(f, "spectateHint/size"));
    auto& text = ui::Label(hint, f.Get<std::string>("spectateHint/text"),
                           f.Get<float>("spectateHint/fontSize"));
    text.color = ui::ColorOf(f, "spectateHint/color");
    hint.transform().SetAsFirstSibling();
}

}  // namespace

// Needs the level's canvas and camera, which are used unchecked. The resulting child order is
// pause button, spectate button, hint, whatever the canvas held before, then the overlay.
void BuildGameMenus(const Level& level) {
    auto f = ContentFile::Load("gamemenu");
    SpectateHint(*level.canvas, f);
    SpectateControl(level, f);
    PauseMenu(*level.canvas, f);
}

}  // namespace game
