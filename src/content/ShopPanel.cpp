#include "content/ShopPanel.h"

#include <string>
#include <vector>

#include "content/UiKit.h"
#include "platform/Color.h"
#include "platform/Content.h"
#include "platform/Objects.h"
#include "platform/SceneObject.h"
#include "platform/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "profile/AddMoneyAd.h"
#include "profile/CharactersContainer.h"
#include "profile/Content.h"
#include "profile/Data.h"
#include "profile/MoneyUI.h"
#include "profile/PlayerModelShower.h"
#include "profile/ShopScroller.h"
#include "profile/SkinContent.h"
#include "profile/StatShower.h"
#include "profile/StatsManagerUI.h"

namespace game {
namespace {

using platform::Color;
using platform::ContentFile;
using platform::SceneObject;
using platform::Vec2;

constexpr int kShopCanvasOrder = 10;  // over the menu's canvas

using ui::ButtonWithLabel;
using ui::ColorOf;
using ui::Element;
using ui::Label;
using ui::Pair;

/// Dims a character's picture with the card it sits on: the shop darkens the card of a
/// character not owned, and the picture follows, never below `floor` of its own colour so
/// that the player still sees what is for sale.
class CardTint : public platform::Component {
public:
    Color baseColor = Color::White();
    float floor = 0.3f;
    platform::Ref<platform::Image> card;
    platform::Ref<platform::Image> picture;

    void LateUpdate() override {
        if (!card || !picture) return;
        auto dim = [this](float tint) { return floor + (1 - floor) * tint; };
        Color t = card->color;
        picture->color = {baseColor.r * dim(t.r), baseColor.g * dim(t.g), baseColor.b * dim(t.b),
                          baseColor.a * t.a};
    }
};

/// Opens and closes the shop panel, and keeps the menu's model view fresh: the view goes
/// when the shop opens and a new one is made of the stored copy when it closes.
class ShopPanel : public platform::Component {
public:
    platform::Ref<SceneObject> shop;
    platform::Ref<SceneObject> home;  ///< the menu's own controls, hidden while shopping
    platform::Ref<SceneObject> modelView;
    platform::Ref<StatsManagerUI> homeStats;
    platform::Ref<ShopScroller> scroller;
    platform::Ref<platform::Text> nameLabel;
    platform::Ref<platform::Text> chooseLabel;
    std::vector<std::string> names;
    std::string chooseText;
    std::string chosenText;
    /// Where the turning model stands, in canvas units from the top centre: it lives in the
    /// world, so it is placed from the canvas as the screen is shaped when it is made (on a
    /// phone taller than the reference the canvas grows, and a fixed world spot would sit on
    /// the controls under the title).
    Vec2 modelFromTop;
    platform::Ref<platform::Camera> camera;

    void OnCreate() override { MakeModelView(); }
    // Kept in place every frame: the screen's shape is known only once drawing starts, and a
    // phone may turn.
    void LateUpdate() override {
        if (!modelView) return;
        // Written only when the screen's shape moved it: a write marks the model changed.
        const platform::Vec3 at = ModelPosition();
        if (modelView->transform().position() != at) modelView->transform().SetPosition(at);
    }

    void OnClick_OpenShop() {
        if (modelView) modelView->SetActive(false);  // it destroys itself
        if (home) home->SetActive(false);
        if (shop) shop->SetActive(true);
        RefreshLabels();
    }
    void OnClick_CloseShop() {
        if (shop) shop->SetActive(false);
        if (home) home->SetActive(true);
        MakeModelView();
    }
    /// The name of the character in view, and whether it is the chosen one.
    void RefreshLabels() {
        if (!scroller) return;
        uint32_t i = scroller->contentCount;
        if (nameLabel) nameLabel->text = i < names.size() ? names[i] : "";
        auto* data = platform::FindObjectOfType<Data>();
        if (chooseLabel) chooseLabel->text = data && data->Character == i ? chosenText : chooseText;
    }

private:
    platform::Vec3 ModelPosition() const {
        if (!camera) return {};
        const float worldPerCanvas = 2 * camera->orthographicSize / platform::Canvas::Size().y;
        const float top = camera->orthographicSize;  // the camera looks at the origin
        return {modelFromTop.x * worldPerCanvas, top - modelFromTop.y * worldPerCanvas, 0};
    }
    void MakeModelView() {
        SceneObject& o = SceneObject::Create("Model View");
        o.SetActive(false);  // wired before it sets itself up
        o.transform().SetPosition(ModelPosition());
        o.AddComponent<PlayerModelShower>().StatsManagerUI = homeStats;
        o.SetActive(true);
        modelView = &o;
    }
};

/// Three labelled bars under `parent`, `top` canvas units from its centre.
StatsManagerUI& StatsPanel(const char* name, SceneObject& parent, const ContentFile& f, float top) {
    SceneObject& panel = SceneObject::Create(name, &parent);
    panel.AddComponent<platform::RectTransform>().Stretch();
    auto& stats = panel.AddComponent<StatsManagerUI>();
    const std::string k = "stats/";
    const float rowHeight = f.Get<float>(k + "rowHeight");
    const float labelWidth = f.Get<float>(k + "labelWidth");
    const Vec2 bar = Pair(f, k + "barSize");
    const float fontSize = f.Get<float>(k + "fontSize");
    const auto& rows = f.At(k + "rows");
    if (rows.size() != 3)
        throw platform::ContentError(f.name() + ": key 'stats/rows' needs 3 rows");
    platform::Ref<StatShower>* bars[] = {&stats.HealthStat, &stats.SpeedStat, &stats.CooldownStat};
    const float width = labelWidth + bar.x;
    for (size_t i = 0; i < 3; ++i) {
        ContentFile row =
            ContentFile::FromJson(f.name() + " stats/rows/" + std::to_string(i), rows[i]);
        const std::string rowName = row.Get<std::string>("name");
        float y = top - rowHeight * static_cast<float>(i);
        SceneObject& label = Element((rowName + "Label").c_str(), panel, platform::anchor::kCenter,
                                     {-width / 2 + labelWidth / 2, y}, {labelWidth, rowHeight});
        Label(label, row.Get<std::string>("label"), fontSize).align = platform::TextAlign::Left;
        SceneObject& barObject =
            Element((rowName + "Stat").c_str(), panel, platform::anchor::kCenter,
                    {-width / 2 + labelWidth + bar.x / 2, y}, bar);
        auto& slider = barObject.AddComponent<platform::Slider>();
        slider.maxValue = row.Get<float>("max");
        slider.interactable = false;  // a display, not a control
        slider.showHandle = false;
        auto& shower = barObject.AddComponent<StatShower>();
        shower.slider = &slider;
        *bars[i] = &shower;
    }
    return stats;
}

/// One item of the strip: a card (the tinted picture), the character's picture on it, its
/// light, and the character itself switched off, for its stats.
SceneObject& Item(SceneObject& strip, int i, float spacing, const platform::Template& character,
                  const ContentFile& f) {
    SceneObject& item =
        Element(("Item " + std::to_string(i)).c_str(), strip, platform::anchor::kCenter,
                {spacing * static_cast<float>(i), 0}, Pair(f, "item/cardSize"));
    SceneObject& light = SceneObject::Create("Point Light", &item);
    light.AddComponent<platform::RectTransform>().Set(platform::anchor::kCenter, {0, 0},
                                                      Pair(f, "item/lightSize"));
    auto& glow = light.AddComponent<platform::Image>();
    glow.sprite = "glow";
    glow.color = ColorOf(f, "item/lightColor");
    light.SetActive(i == 0);

    // The item's own picture is its card; its light glows over it, the character on top.
    auto& card = item.AddComponent<platform::Image>();
    card.sprite = f.Get<std::string>("item/cardSprite");
    card.color = ColorOf(f, "item/cardColor");

    SceneObject& character_ = platform::Instantiate(character, {}, 0, &item);
    character_.SetActive(false);
    auto* look = character_.GetComponentInChildren<platform::SpriteRenderer>(true);

    SceneObject& pictureObject =
        Element("Picture", item, platform::anchor::kCenter, {0, 0}, Pair(f, "item/pictureSize"));
    auto& picture = pictureObject.AddComponent<platform::Image>();
    picture.sprite = look ? look->sprite.value() : "character";
    picture.preserveAspect = true;
    auto& tint = pictureObject.AddComponent<CardTint>();
    tint.baseColor = look ? look->color : Color::White();
    tint.floor = f.Get<float>("item/lockedPictureFloor");
    tint.card = &card;
    tint.picture = &picture;
    return item;
}

}  // namespace

std::vector<uint32_t> ShopPrices(const ContentFile& f, size_t characters) {
    auto prices = f.Get<std::vector<uint32_t>>("prices");
    if (prices.size() != characters)
        throw platform::ContentError(f.name() + ": key 'prices' has " +
                                     std::to_string(prices.size()) + " prices for " +
                                     std::to_string(characters) + " characters");
    return prices;
}

void BuildShop(SceneObject& menuCanvas) {
    ContentFile f = ContentFile::Load("shop");
    auto* container = platform::FindObjectOfType<CharactersContainer>();
    if (!container) throw platform::ContentError("shop: the scene has no CharactersContainer");
    const auto& characters = container->Characters;
    const auto prices = ShopPrices(f, characters.size());
    auto* camera = platform::FindObjectOfType<platform::Camera>();

    SceneObject& panelObject = SceneObject::Create("Shop Panel");
    panelObject.SetActive(false);  // wired first, set up at the end
    auto& panel = panelObject.AddComponent<ShopPanel>();

    // The menu's side: the chosen character's stats, the shop and the advert controls.
    SceneObject& home = SceneObject::Create("Shop Corner", &menuCanvas);
    home.AddComponent<platform::RectTransform>().Stretch();
    StatsManagerUI& homeStats = StatsPanel("Chosen Stats", home, f, f.Get<float>("home/statsTop"));
    const std::string hk = "home/shopButton/";
    auto& shopButton = ButtonWithLabel(
        "ShopButton", home, platform::anchor::kBottom, Pair(f, hk + "position"),
        Pair(f, hk + "size"), f.Get<std::string>(hk + "text"), f.Get<float>(hk + "fontSize"));
    const std::string ak = "home/advertButton/";
    auto& advertButton = ButtonWithLabel(
        "AdvertButton", home, platform::anchor::kBottom, Pair(f, ak + "position"),
        Pair(f, ak + "size"), f.Get<std::string>(ak + "text"), f.Get<float>(ak + "fontSize"));
    advertButton.color = ColorOf(f, "buy/color");
    {
        Vec2 pos = Pair(f, ak + "position");
        Vec2 size = Pair(f, ak + "size");
        SceneObject& caption = Element("AdvertCaption", home, platform::anchor::kBottom,
                                       {pos.x, pos.y + size.y / 2 + 45}, {size.x, 80});
        Label(caption, f.Get<std::string>(ak + "caption"), 48);
    }
    auto& advert = advertButton.sceneObject().AddComponent<AddMoneyAd>();
    advert.MoneyReward = f.Get<uint32_t>("advert/moneyReward");
    advertButton.onClick.AddListener(advert, [&advert] { advert.OnClick_ShowAd(); });

    // The shop panel.
    SceneObject& shop = SceneObject::Create("Shop");
    shop.SetActive(false);
    shop.AddComponent<platform::Canvas>().sortingOrder = kShopCanvasOrder;
    SceneObject& backdrop = SceneObject::Create("Backdrop", &shop);
    backdrop.AddComponent<platform::RectTransform>().Stretch();
    auto& bg = backdrop.AddComponent<platform::Image>();
    bg.color = ColorOf(f, "backdropColor");
    bg.raycastTarget = true;

    SceneObject& title = Element("ShopTitle", shop, platform::anchor::kTop,
                                 Pair(f, "title/position"), Pair(f, "title/size"));
    Label(title, f.Get<std::string>("title/text"), f.Get<float>("title/fontSize")).bold = true;
    auto& close = ButtonWithLabel("CloseButton", shop, platform::anchor::kTop,
                                  Pair(f, "close/position"), Pair(f, "close/size"),
                                  f.Get<std::string>("close/text"), f.Get<float>("close/fontSize"));
    SceneObject& coin = Element("ShopMoneyIcon", shop, platform::anchor::kTop,
                                Pair(f, "money/iconPosition"), {96, 96});
    coin.AddComponent<platform::Image>().sprite = "coin";
    SceneObject& money = Element("ShopMoneyLabel", shop, platform::anchor::kTop,
                                 Pair(f, "money/labelPosition"), {240, 110});
    auto& moneyText = Label(money, "", f.Get<float>("money/fontSize"));
    moneyText.color = Color{1, 0.84f, 0.2f, 1};
    moneyText.align = platform::TextAlign::Left;
    money.AddComponent<MoneyUI>();

    // The strip: the items, then the equipped marker as its last child.
    const float spacing = f.Get<float>("inBetweenDist");
    const float stripScale = f.Get<float>("strip/scale");
    SceneObject& view = Element("StripView", shop, platform::anchor::kCenter,
                                Pair(f, "strip/position"), {spacing, spacing});
    view.transform().SetLocalScale({stripScale, stripScale, 1});
    SceneObject& strip =
        Element("Strip", view, platform::anchor::kCenter, {0, 0}, {spacing, spacing});
    auto& content = strip.AddComponent<game::Content>();
    auto& skin = strip.AddComponent<SkinContent>();
    for (size_t i = 0; i < characters.size(); ++i)
        Item(strip, static_cast<int>(i), spacing, characters[i], f);
    SceneObject& marker =
        Element("Equipped", strip, platform::anchor::kCenter, {0, 0}, Pair(f, "marker/size"));
    auto& ring = marker.AddComponent<platform::Image>();
    ring.sprite = f.Get<std::string>("marker/sprite");
    ring.color = ColorOf(f, "marker/color");

    SceneObject& name = Element("CharacterName", shop, platform::anchor::kCenter,
                                Pair(f, "name/position"), Pair(f, "name/size"));
    auto& nameText = Label(name, "", f.Get<float>("name/fontSize"));
    nameText.bold = true;

    auto& scroller = shop.AddComponent<ShopScroller>();
    const float ax = f.Get<float>("arrows/x");
    const Vec2 arrowSize = Pair(f, "arrows/size");
    const float arrowFont = f.Get<float>("arrows/fontSize");
    // Beside the name, not the strip: there they would cover the neighbours' pictures.
    const float ay = f.Get<float>("arrows/y");
    // The right-hand arrow brings the next character in from the right: the strip moves left.
    auto& right = ButtonWithLabel("RightArrow", shop, platform::anchor::kCenter, {ax, ay},
                                  arrowSize, ">", arrowFont);
    auto& left = ButtonWithLabel("LeftArrow", shop, platform::anchor::kCenter, {-ax, ay}, arrowSize,
                                 "<", arrowFont);
    right.onClick.AddListener(scroller, [&scroller] { scroller.ScrollLeft(); });
    left.onClick.AddListener(scroller, [&scroller] { scroller.ScrollRight(); });

    const Vec2 actionPos = Pair(f, "action/position");
    const Vec2 actionSize = Pair(f, "action/size");
    const float actionFont = f.Get<float>("action/fontSize");
    auto& choose = ButtonWithLabel("ChooseButton", shop, platform::anchor::kCenter, actionPos,
                                   actionSize, f.Get<std::string>("choose/text"), actionFont);
    choose.color = ColorOf(f, "choose/color");
    choose.onClick.AddListener(scroller, [&scroller] { scroller.Submit(); });
    auto& buy = ButtonWithLabel("BuyButton", shop, platform::anchor::kCenter, actionPos, actionSize,
                                "", actionFont);
    buy.color = ColorOf(f, "buy/color");
    buy.onClick.AddListener(scroller, [&scroller] { scroller.Buy(); });
    {
        // The price with a coin beside it.
        Vec2 coinSize = Pair(f, "buy/coinSize");
        SceneObject& priceCoin = Element("PriceCoin", buy.sceneObject(), platform::anchor::kLeft,
                                         {coinSize.x / 2 + 60, 0}, coinSize);
        priceCoin.AddComponent<platform::Image>().sprite = "coin";
    }

    StatsManagerUI& shopStats = StatsPanel("Stats", shop, f, f.Get<float>("stats/top"));

    scroller.Content = &content;
    scroller.InBetweenDist = static_cast<int32_t>(spacing);
    scroller.curve = ui::CurveOf(f, "curve");
    scroller.choosedItem = &strip.transform().GetChild(0).sceneObject();
    scroller.SubmitButton = &choose.sceneObject();
    scroller.BuyButton = &buy.sceneObject();
    scroller.Costs = prices;
    skin.Equiped = &marker;
    skin.StatsManagerUI = &shopStats;
    skin.ShopScroller = &scroller;
    content.SetEvent.AddListener(skin, [&skin] { skin.SetPlayer(); });

    panel.shop = &shop;
    panel.home = &home;
    panel.homeStats = &homeStats;
    panel.scroller = &scroller;
    panel.nameLabel = &nameText;
    panel.chooseLabel = choose.sceneObject().GetComponentInChildren<platform::Text>(true);
    for (const auto& c : characters) panel.names.push_back(c.valid() ? c.name() : "");
    panel.chooseText = f.Get<std::string>("choose/text");
    panel.chosenText = f.Get<std::string>("choose/chosenText");
    panel.modelFromTop = Pair(f, "home/modelFromTop");
    panel.camera = camera;
    ShopPanel* p = &panel;
    scroller.choosedItemChanged.AddListener(panel, [p] { p->RefreshLabels(); });
    content.SetEvent.AddListener(panel, [p] { p->RefreshLabels(); });
    shopButton.onClick.AddListener(panel, [p] { p->OnClick_OpenShop(); });
    close.onClick.AddListener(panel, [p] { p->OnClick_CloseShop(); });
    panel.sceneObject().SetActive(true);
}

}  // namespace game
