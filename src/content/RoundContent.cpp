#include "content/RoundContent.h"

#include <string>

#include "content/LevelContent.h"
#include "content/MazeContent.h"
#include "content/RoundUi.h"
#include "platform/Content.h"
#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Light2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerHolder.h"
#include "profile/RewardedAddButton.h"
#include "round/ClickToRestart.h"
#include "round/DieOverlay.h"
#include "round/Exit.h"
#include "round/InfoHolder.h"
#include "round/RoundMoney.h"
#include "round/RoundMoneyUI.h"
#include "round/WinOverlay.h"

namespace game {
namespace {

using platform::ContentFile;
using platform::SceneObject;
namespace ui = round_ui;

void MoneyLabel(const ContentFile& f, SceneObject& canvas) {
    ui::Element(f, "moneyLabel/icon", "Round Money Icon", canvas)
        .AddComponent<platform::Image>()
        .sprite = f.Get<std::string>("moneyLabel/icon/sprite");
    ui::Label(f, "moneyLabel/value", "Round Money", canvas)
        .sceneObject()
        .AddComponent<RoundMoneyUI>();
}

/// A trigger square in the centre room, drawn as a lit pad so that it reads as the way out.
Exit& MakeExit(const ContentFile& f, WinOverlay& overlay) {
    SceneObject& o = SceneObject::Create("Exit");
    o.layer = f.Get<int>("exit/layer");
    o.transform().SetLocalPosition(platform::Vec3{ReadVec2(f, "exit/position")});
    const platform::Vec2 size = ReadVec2(f, "exit/size");
    auto& pad = o.AddComponent<platform::SpriteRenderer>();
    pad.sprite = f.Get<std::string>("exit/sprite");
    pad.color = ReadColor(f, "exit/color");
    pad.size = size;
    pad.sortingLayer = f.Get<std::string>("exit/sortingLayer");
    pad.sortingOrder = f.Get<int>("exit/sortingOrder");
    SceneObject& arrow = SceneObject::Create("Arrow", &o);
    auto& arrowSprite = arrow.AddComponent<platform::SpriteRenderer>();
    arrowSprite.sprite = f.Get<std::string>("exit/arrow/sprite");
    arrowSprite.color = ReadColor(f, "exit/arrow/color");
    arrowSprite.size = ReadVec2(f, "exit/arrow/size");
    arrowSprite.sortingLayer = pad.sortingLayer;
    arrowSprite.sortingOrder = pad.sortingOrder + 1;
    auto& light = o.AddComponent<platform::Light2D>();
    light.color = ReadColor(f, "exit/light/color");
    light.intensity = f.Get<float>("exit/light/intensity");
    light.outerRadius = f.Get<float>("exit/light/outerRadius");
    auto& area = o.AddComponent<platform::BoxCollider2D>();
    area.SetSize(ReadVec2(f, "exit/triggerSize"));
    area.SetTrigger(true);
    auto& exit = o.AddComponent<Exit>();
    exit.WinOverlay = overlay;
    return exit;
}

platform::Button& MakeButton(const ContentFile& f, const std::string& key, const std::string& name,
                             SceneObject& parent) {
    SceneObject& o = ui::Element(f, key, name, parent);
    auto& button = o.AddComponent<platform::Button>();
    button.color = ReadColor(f, key + "/buttonColor");
    ui::Label(f, key + "/label", name + " Label", o);
    return button;
}

/// The revive offer: a dimmed screen, a panel with its question, the advert control whose
/// reward revives and a decline that ends the round.
SceneObject& MakeOffer(const ContentFile& f, SceneObject& overlayObject, DieOverlay& overlay) {
    SceneObject& offer = SceneObject::Create("Revive Offer", &overlayObject);
    offer.AddComponent<platform::RectTransform>().Stretch();
    auto& dim = offer.AddComponent<platform::Image>();
    dim.color = ReadColor(f, "offer/dimColor");
    dim.raycastTarget = true;  // the game under the offer takes no presses
    SceneObject& panel = ui::Element(f, "offer/panel", "Offer Panel", offer);
    auto& panelImage = panel.AddComponent<platform::Image>();
    panelImage.sprite = f.Get<std::string>("offer/panel/sprite");
    panelImage.color = ReadColor(f, "offer/panel/color");
    ui::Label(f, "offer/title", "Offer Title", panel);
    ui::Label(f, "offer/body", "Offer Body", panel);

    auto& watch = MakeButton(f, "offer/watch", "Watch Advert", panel);
    auto& advert = watch.sceneObject().AddComponent<RewardedAddButton>();
    watch.onClick.AddListener(advert, [a = &advert] { a->WatchAd(); });
    advert.OnAddWatched.AddListener(overlay, [o = &overlay] { o->Revive(); });

    auto& decline = MakeButton(f, "offer/decline", "Decline", panel);
    decline.onClick.AddListener(overlay, [o = &overlay] { o->EndGame(); });

    auto& restart = MakeButton(f, "offer/restart", "Restart", panel);
    auto& click = restart.sceneObject().AddComponent<ClickToRestart>();
    restart.onClick.AddListener(click, [c = &click] { c->OnClick_Restart(); });
    return offer;
}

}  // namespace

void BuildRoundEconomy(const Level& level) {
    const ContentFile f = ContentFile::Load("round");
    if (!level.canvas) {
        platform::Log::Error("BuildRoundEconomy: the level has no canvas");
        return;
    }
    SceneObject::Create("RoundMoney").AddComponent<RoundMoney>();
    // Alone on a root object: only a root survives the load of the results screen.
    auto& info = SceneObject::Create("InfoHolder").AddComponent<InfoHolder>();
    MoneyLabel(f, *level.canvas);

    auto& win = SceneObject::Create("WinOverlay").AddComponent<WinOverlay>();
    win.InfoHolder = info;
    MakeExit(f, win);

    // A canvas of its own, over the round's interface (banner included). Created switched off
    // so that the offer is wired before the overlay hides it.
    SceneObject& overlayObject = SceneObject::Create("Die Overlay");
    overlayObject.SetActive(false);
    overlayObject.AddComponent<platform::Canvas>().sortingOrder = f.Get<int>("offer/canvasOrder");
    auto& overlay = overlayObject.AddComponent<DieOverlay>();
    overlay._infoHolder = info;
    overlay._content = MakeOffer(f, overlayObject, overlay);

    auto* holder = platform::FindObjectOfType<PlayerHolder>();
    if (!holder) {
        platform::Log::Error("BuildRoundEconomy: no PlayerHolder; the death overlay hears nothing");
    } else {
        holder->PlayerDeathUI = overlay;
        if (holder->AbilityButton) overlay._ability = holder->AbilityButton->sceneObject();
        // The player's controls live on the HUD, on the level's canvas, not on the overlay's.
        if (SceneObject* hud = level.canvas->FindChild("Player HUD"))
            overlay._objs.emplace_back(hud);
    }
    overlayObject.SetActive(true);
}

}  // namespace game
