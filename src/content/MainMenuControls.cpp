/*
 * Fills the main menu's canvas from mainmenu.json and adds a swinging light outside it. Buttons
 * are wired to components that do the work, and the difficulty picked here is written to
 * TheRoundSetup, from which the game scene builds its level. Reset and the first-start tutorial
 * offer share one kind of question layer, which covers the menu until it is answered. Build order
 * matters, since later children of the canvas cover earlier ones. NoteFirstStart has to come
 * before BuildMenuControls for the offer to appear.
 */
#include "content/MainMenuControls.h"

#include "content/RoundSetup.h"
#include "content/SettingsPanel.h"
#include "content/UiKit.h"
#include "platform/Content.h"
#include "platform/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tools/EventLog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/ResetData.h"
#include "scenes/DifficultyChoice.h"
#include "scenes/MainMenuLightning.h"
#include "scenes/MainMenuLoader.h"
#include "scenes/PlayButton.h"
#include "scenes/TargetFrames.h"
#include "scenes/TutorialShower.h"

namespace game {
namespace {

using platform::ContentFile;
using platform::SceneObject;
using platform::Vec2;
using platform::anchor::kCenter;
using platform::anchor::kTop;
namespace anchor = platform::anchor;

// Set by NoteFirstStart and used up by the next TutorialControls. It lives outside the scene's
// objects, so a menu built again later in the same run does not repeat the offer.
bool firstStartPending = false;

// Reads everything but the colour from under `key`; a caller that wants another colour sets it on
// the returned button, as ResetControl does.
platform::Button& TopButton(const char* name, SceneObject& canvas, const ContentFile& f,
                            const std::string& key) {
    return ui::ButtonWithLabel(name, canvas, kTop, ui::Pair(f, key + "/position"),
                               ui::Pair(f, key + "/size"), f.Get<std::string>(key + "/text"),
                               f.Get<float>(key + "/fontSize"));
}

void Difficulty(SceneObject& canvas, const ContentFile& f) {
    const std::string k = "controls/difficulty/";
    const Vec2 at = ui::Pair(f, k + "labelPosition");
    SceneObject& label =
        ui::Element("DifficultyLabel", canvas, kTop, at, ui::Pair(f, k + "labelSize"));
    auto& choice = label.AddComponent<DifficultyChoice>();
    // The text starts empty because DifficultyChoice gets both the label and the format to fill it
    // with.
    choice.label = &ui::Label(label, "", f.Get<float>(k + "fontSize"));
    choice.label->bold = true;
    choice.format = f.Get<std::string>(k + "format");
    choice.minDifficulty = f.Get<int>(k + "min");
    choice.maxDifficulty = f.Get<int>(k + "max");
    // Starts from the stored setup, so a player coming back from a round finds the last choice
    // still selected. The listener below writes changes back to the same place.
    choice.difficulty = TheRoundSetup().difficulty;
    choice.OnChanged.AddListener(choice, [](int d) { TheRoundSetup().difficulty = d; });
    const float x = f.Get<float>(k + "arrowX");
    const Vec2 size = ui::Pair(f, k + "arrowSize");
    const float font = f.Get<float>(k + "arrowFontSize");
    // The arrows sit at equal distances either side of the label and on its height: a label at x 0
    // with arrowX 200 puts them at -200 and 200.
    auto& easier =
        ui::ButtonWithLabel("EasierButton", canvas, kTop, {at.x - x, at.y}, size, "<", font);
    auto& harder =
        ui::ButtonWithLabel("HarderButton", canvas, kTop, {at.x + x, at.y}, size, ">", font);
    // Both arrows act on the one DifficultyChoice on the label, so they share its value and
    // limits.
    easier.onClick.AddListener(choice, [&choice] { choice.OnClick_Easier(); });
    harder.onClick.AddListener(choice, [&choice] { choice.OnClick_Harder(); });
}

/// A dimmed full-screen layer with a panel, a message and two answers; switched off.
SceneObject& Question(const char* name, SceneObject& canvas, const ContentFile& f,
                      const std::string& text, const std::string& yes, const std::string& no,
                      platform::Button*& yesButton, platform::Button*& noButton) {
    // The look comes from controls/confirm for any question, the tutorial's offer included;
    // callers supply just the name and the texts. A change to these settings therefore alters both
    // questions.
    const std::string k = "controls/confirm/";
    SceneObject& layer = SceneObject::Create(name, &canvas);
    layer.AddComponent<platform::RectTransform>().Stretch();
    auto& backdrop = layer.AddComponent<platform::Image>();
    backdrop.color = ui::ColorOf(f, k + "backdrop");
    backdrop.raycastTarget = true;  // a question is answered before the menu under it is used
    const Vec2 panelSize = ui::Pair(f, k + "panelSize");
    SceneObject& panel = ui::Element("Panel", layer, kCenter, {0, 0}, panelSize);
    panel.AddComponent<platform::Image>().color = ui::ColorOf(f, k + "panelColor");
    // The message is 80 narrower than the panel, so a panel 800 wide leaves a margin of 40 on each
    // side.
    SceneObject& message = ui::Element("Message", panel, kTop, {0, -170}, {panelSize.x - 80, 260});
    ui::Label(message, text, f.Get<float>(k + "fontSize"));
    const Vec2 buttonSize = ui::Pair(f, k + "buttonSize");
    const float font = f.Get<float>(k + "buttonFontSize");
    // A quarter of the panel plus 10 places each answer near the middle of its half: in a panel
    // 800 wide, yes is at 210 and no at -210.
    const float x = panelSize.x / 4 + 10;
    yesButton = &ui::ButtonWithLabel((std::string(name) + "Yes").c_str(), panel, anchor::kBottom,
                                     {x, 130}, buttonSize, yes, font);
    noButton = &ui::ButtonWithLabel((std::string(name) + "No").c_str(), panel, anchor::kBottom,
                                    {-x, 130}, buttonSize, no, font);
    // Hidden once complete. The caller wires the two returned buttons and decides when the layer
    // shows.
    layer.SetActive(false);
    return layer;
}

void ResetControl(SceneObject& canvas, const ContentFile& f) {
    auto& reset = TopButton("ResetButton", canvas, f, "controls/reset");
    reset.color = ui::ColorOf(f, "controls/reset/color");
    platform::Button* yes = nullptr;
    platform::Button* no = nullptr;
    const std::string k = "controls/confirm/";
    SceneObject& confirm =
        Question("ResetConfirm", canvas, f, f.Get<std::string>(k + "text"),
                 f.Get<std::string>(k + "yes"), f.Get<std::string>(k + "no"), yes, no);
    yes->color = ui::ColorOf(f, k + "yesColor");
    // ResetData sits on the yes button and is called from its listener alone; the menu's reset
    // button merely opens the question, so one press can't wipe anything.
    auto& resetData = yes->sceneObject().AddComponent<ResetData>();
    platform::Ref<SceneObject> layer = &confirm;
    reset.onClick.AddListener(reset, [layer] {
        if (layer) layer->SetActive(true);
    });
    no->onClick.AddListener(*no, [layer] {
        if (layer) layer->SetActive(false);
    });
    yes->onClick.AddListener(resetData, [&resetData] { resetData.Reset(); });
}

void TutorialControls(SceneObject& canvas, const ContentFile& f) {
    auto& tutorial = TopButton("TutorialButton", canvas, f, "controls/tutorial");
    // Under the panels and questions built before it, which must cover it as they cover the rest.
    tutorial.sceneObject().transform().SetAsFirstSibling();
    // One TutorialShower serves both the menu's button and the offer's yes, so the scene index is
    // set in a single place.
    auto& shower = tutorial.sceneObject().AddComponent<TutorialShower>();
    shower._tutorialSceneIndex = f.Get<int>("controls/tutorialSceneIndex");
    tutorial.onClick.AddListener(shower, [&shower] { shower.ShowTutorial(); });
    // From here on it is first start only; on other visits the menu has the tutorial button and no
    // offer.
    if (!firstStartPending) return;
    firstStartPending = false;
    platform::Button* yes = nullptr;
    platform::Button* no = nullptr;
    const std::string k = "controls/tutorialOffer/";
    SceneObject& offer =
        Question("TutorialOffer", canvas, f, f.Get<std::string>(k + "text"),
                 f.Get<std::string>(k + "yes"), f.Get<std::string>(k + "no"), yes, no);
    yes->onClick.AddListener(shower, [&shower] { shower.ShowTutorial(); });
    platform::Ref<SceneObject> layer = &offer;
    no->onClick.AddListener(*no, [layer] {
        if (layer) layer->SetActive(false);
    });
    // Question returns its layer switched off, and no button opens this one, so it is shown here.
    offer.SetActive(true);
}

void Lightning(const ContentFile& f) {
    const std::string k = "controls/lightning/";
    // Its swing spans twice its start height: under a small parent it sweeps the menu's view.
    SceneObject& holder = SceneObject::Create("Lightning Holder");
    const float scale = f.Get<float>(k + "parentScale");
    holder.transform().SetLocalScale({scale, scale, 1});
    SceneObject& light = SceneObject::Create("Lightning", &holder);
    // Off while it is put together, so that the swing has its time and path before it becomes
    // active at the end.
    light.SetActive(false);
    const Vec2 start = ui::Pair(f, k + "start");
    // Local to the scaled holder: with a parentScale of 0.5, a start height of 8 is 4 units in the
    // world. The size below shrinks by the same factor.
    light.transform().SetLocalPosition({start.x, start.y, 0});
    const float size = f.Get<float>(k + "size");
    light.transform().SetLocalScale({size, size, 1});
    auto& glow = light.AddComponent<platform::SpriteRenderer>();
    glow.sprite = f.Get<std::string>(k + "sprite");
    glow.color = ui::ColorOf(f, k + "color");
    // Draws behind sprites of the same layer that keep the usual order 0.
    glow.sortingOrder = -10;
    auto& swing = light.AddComponent<MainMenuLightning>();
    swing.time = f.Get<float>(k + "secondsPerHalfSwing");
    swing.Path = ui::CurveOf(f, k + "curve");
    light.SetActive(true);
}

}  // namespace

// Shows nothing itself: it leaves the flag for the next menu build and logs the event.
void NoteFirstStart() {
    firstStartPending = true;
    platform::EventLog::Write("firstStart");
}

// Settings and questions are added after the play and difficulty controls, so they cover them when
// open. The tutorial button is built late but moves itself to the front of the child list.
void BuildMenuControls(SceneObject& canvas) {
    auto f = ContentFile::Load("mainmenu");
    auto& play = ui::ButtonWithLabel(
        "PlayButton", canvas, kTop, ui::Pair(f, "controls/play/position"),
        ui::Pair(f, "controls/play/size"), f.Get<std::string>("controls/play/text"),
        f.Get<float>("controls/play/fontSize"));
    play.color = ui::ColorOf(f, "controls/play/color");
    auto& playButton = play.sceneObject().AddComponent<PlayButton>();
    play.onClick.AddListener(playButton, [&playButton] { playButton.OnClick_Play(); });
    Difficulty(canvas, f);
    ResetControl(canvas, f);
    // Before the tutorial's offer, which stays over everything on a first start.
    BuildSettingsControls(canvas, f);
    TutorialControls(canvas, f);
    Lightning(f);
    // These two components have nothing to draw on the canvas, so they share a plain object
    // outside it.
    SceneObject& pace = SceneObject::Create("Pace");
    pace.AddComponent<TargetFrames>();
    pace.AddComponent<MainMenuLoader>();
}

}  // namespace game
