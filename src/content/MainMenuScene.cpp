#include <string>

#include "content/Characters.h"
#include "content/Scenes.h"
#include "platform/Content.h"
#include "platform/SceneObject.h"
#include "platform/Template.h"
#include "platform/ui/Text.h"
#include "profile/CharactersContainer.h"
#include "profile/DDOL.h"
#include "profile/Data.h"
#include "profile/MoneyManager.h"
#include "profile/MoneyUI.h"

namespace game {
namespace {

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
        root.AddComponent<DDOL>();
    });
}

void MoneyLabel() {
    auto file = platform::ContentFile::Load("mainmenu");
    auto pos = Numbers(file, "moneyLabel/position", 2);
    auto color = Numbers(file, "moneyLabel/color", 4);
    auto& label = platform::SceneObject::Create("Money Label");
    label.transform().localPosition = {pos[0], pos[1], 0};
    auto& text = label.AddComponent<platform::Text>();
    text.fontSize = file.Get<float>("moneyLabel/fontSize");
    text.color = {color[0], color[1], color[2], color[3]};
    label.AddComponent<MoneyUI>();
}

}  // namespace

// NOTE: the play control, the shop and the menus join this scene as they arrive.
void BuildMainMenuScene() {
    // The templates first: the profile builds its stored character copy as it is created.
    platform::SceneObject::Create("Characters").AddComponent<CharactersContainer>().Characters =
        CharacterTemplates();
    platform::Instantiate(ProfileTemplate());
    // After the profile, so that the label shows the loaded money from the start.
    MoneyLabel();
}

}  // namespace game
