#include <string>

#include "content/Characters.h"
#include "content/MainMenuControls.h"
#include "content/RoundSetup.h"
#include "content/Scenes.h"
#include "content/ShopPanel.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/CharactersContainer.h"
#include "profile/DDOL.h"
#include "profile/Data.h"
#include "profile/MoneyManager.h"
#include "profile/MoneyUI.h"
#include "scenes/SceneMusic.h"

namespace game {
namespace {

/// The command line's round: loads the game the frame after the menu starts, and ends a
/// one-round run once the menu is back.
class LaunchRound : public platform::Component {
public:
    void Update() override {
        auto& setup = TheRoundSetup();
        if (setup.roundStarted && setup.quitWhenMenuReturns) {
            platform::Engine::Current().RequestQuit();
        } else if (setup.startRoundAtLaunch) {
            setup.startRoundAtLaunch = false;
            platform::SceneManager::LoadScene(kGameScene);
        }
        SetEnabled(false);
    }
};

std::vector<float> Numbers(const platform::ContentFile& file, const std::string& key, size_t n) {
    auto v = file.Get<std::vector<float>>(key);
    if (v.size() != n)
        throw platform::ContentError(file.name() + ": key '" + key + "' needs " +
                                     std::to_string(n) + " numbers");
    return v;
}

/// The profile object: wallet first, so that the profile finds it while it sets itself up.
platform::Template ProfileTemplate() {
    auto file = platform::ContentFile::Load("profile");
    auto money = file.Get<uint32_t>("defaultProfile/money");
    auto character = file.Get<uint32_t>("defaultProfile/character");
    auto flags = file.Get<std::vector<bool>>("defaultProfile/unlockedCharacters");
    auto walletStart = file.Get<uint32_t>("walletStartMoney");
    return platform::Template("Data", [=](platform::SceneObject& root) {
        root.tag = "MoneyManager";
        root.AddComponent<MoneyManager>()._money = walletStart;
        auto& data = root.AddComponent<Data>();
        data.Money = money;
        data.Character = character;
        data.UnlockedCharacters = flags;
        // It fires inside the profile's creation, before the menu exists: only note it here.
        data.OnFirstAppEnter.AddListener(data, [] { NoteFirstStart(); });
        root.AddComponent<DDOL>();
    });
}

platform::Color ColorAt(const platform::ContentFile& file, const std::string& key) {
    auto c = Numbers(file, key, 4);
    return {c[0], c[1], c[2], c[3]};
}

/// Places an element `position` canvas units from the top centre of its parent, `size` big.
void PlaceFromTop(platform::SceneObject& o, const platform::ContentFile& file,
                  const std::string& key) {
    auto pos = Numbers(file, key + "/position", 2);
    auto size = Numbers(file, key + "/size", 2);
    o.AddComponent<platform::RectTransform>().Set(platform::anchor::kTop, {pos[0], pos[1]},
                                                  {size[0], size[1]});
}

void MenuCamera(const platform::ContentFile& file) {
    auto& camera = platform::Camera::CreateMain(file.Get<float>("camera/orthographicSize"));
    camera.backgroundColor = ColorAt(file, "camera/background");
}

platform::SceneObject& MenuCanvas(const platform::ContentFile& file) {
    auto& canvas = platform::SceneObject::Create("Canvas");
    canvas.AddComponent<platform::Canvas>();
    auto& title = platform::SceneObject::Create("Title", &canvas);
    PlaceFromTop(title, file, "title");
    auto& text = title.AddComponent<platform::Text>();
    text.text = file.Get<std::string>("title/text");
    text.fontSize = file.Get<float>("title/fontSize");
    text.color = ColorAt(file, "title/color");
    text.bold = true;
    return canvas;
}

void MoneyLabel(const platform::ContentFile& file, platform::SceneObject& canvas) {
    auto& coin = platform::SceneObject::Create("Money Icon", &canvas);
    PlaceFromTop(coin, file, "moneyIcon");
    coin.AddComponent<platform::Image>().sprite = file.Get<std::string>("moneyIcon/sprite");
    auto& label = platform::SceneObject::Create("Money Label", &canvas);
    PlaceFromTop(label, file, "moneyLabel");
    auto& text = label.AddComponent<platform::Text>();
    text.fontSize = file.Get<float>("moneyLabel/fontSize");
    text.color = ColorAt(file, "moneyLabel/color");
    text.align = platform::TextAlign::Left;
    label.AddComponent<MoneyUI>();
}

}  // namespace

// NOTE: the play control, the shop and the menus join this scene as they arrive.
void BuildMainMenuScene() {
    // The templates first: the profile builds its stored character copy as it is created.
    platform::SceneObject::Create("Characters").AddComponent<CharactersContainer>().Characters =
        CharacterTemplates();
    platform::Instantiate(ProfileTemplate());
    auto file = platform::ContentFile::Load("mainmenu");
    MenuCamera(file);
    // After the profile, so that the label shows the loaded money from the start.
    platform::SceneObject& canvas = MenuCanvas(file);
    MoneyLabel(file, canvas);
    BuildShop(canvas);
    BuildMenuControls(canvas);
    platform::SceneObject::Create("Launch Round").AddComponent<LaunchRound>();
    platform::SceneObject::Create("Music").AddComponent<SceneMusic>().music = "menu";
}

}  // namespace game
