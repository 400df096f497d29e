#include "profile/Data.h"

#include <string>

#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/SceneObject.h"
#include "platform/Template.h"
#include "profile/CharactersContainer.h"
#include "profile/DDOL.h"
#include "profile/MoneyManager.h"
#include "profile/PlayerData.h"
#include "profile/SaveSystem.h"

namespace game {

using platform::Log;

PlayerData::PlayerData(const Data& data)
    : Money(data.Money), Character(data.Character), UnlockedCharacters(data.UnlockedCharacters) {}

bool Data::IsUnlocked(uint32_t i) const {
    return i < UnlockedCharacters.size() && UnlockedCharacters[i];
}

void Data::SetUnlocked(uint32_t i, bool owned) {
    if (i >= UnlockedCharacters.size()) {
        if (!owned) return;
        UnlockedCharacters.resize(static_cast<size_t>(i) + 1, false);
    }
    UnlockedCharacters[i] = owned;
}

void Data::OnCreate() {
    if (!SaveSystem::SaveFileExists()) OnFirstAppEnter.Invoke();
    // A second profile object, brought by the main menu entered again, takes no part.
    if (platform::FindObjectsOfType<DDOL>().size() > 1) return;

    if (auto record = SaveSystem::LoadPlayer(*this)) {
        Money = record->Money;
        Character = record->Character;
        UnlockedCharacters = std::move(record->UnlockedCharacters);
    }
    if (auto* wallet = platform::FindObjectOfType<MoneyManager>())
        wallet->SetMoney();
    else
        Log::Error("the profile found no MoneyManager to hand its money to");
    LoadCharacter();
}

void Data::LoadCharacter() {
    auto* container = platform::FindObjectOfType<CharactersContainer>();
    if (!container || container->Characters.empty()) {
        Log::Error("LoadCharacter: no CharactersContainer with templates; the stored copy stays");
        return;
    }
    // A choice this version has no template for (a save from a version with more characters)
    // plays as character 0 but stays the choice, so that it is written back as it was.
    uint32_t played = Character;
    if (played >= container->Characters.size()) {
        Log::Warn("the chosen character " + std::to_string(Character) +
                  " has no template; using character 0");
        played = 0;
    }
    const platform::Template& chosen = container->Characters[played];
    if (!chosen.valid()) {
        Log::Error("LoadCharacter: character " + std::to_string(played) +
                   " has an empty template; the stored copy stays");
        return;
    }

    platform::SceneObject& self = sceneObject();
    // Destroy waits for the frame's end, but callers read the first child at once: take the
    // old copies out from under the profile object first.
    std::vector<platform::SceneObject*> old;
    for (auto& child : self.children())
        if (child->CompareTag("Player")) old.push_back(child.get());
    for (platform::SceneObject* o : old) {
        o->transform().SetParent(static_cast<platform::SceneObject*>(nullptr), false);
        platform::Destroy(*o);
    }

    platform::SceneObject& copy =
        platform::Instantiate(chosen, self.transform().position(), 0, &self);
    copy.name = "Player";
    copy.tag = "Player";
    copy.SetActive(false);
    // Callers take the first child as the character, whatever else the object holds.
    copy.transform().SetAsFirstSibling();
}

void Data::UpdateValues() {
    platform::SceneObject* holder = platform::FindWithTag("MoneyManager");
    auto* wallet = holder ? holder->GetComponent<MoneyManager>() : nullptr;
    if (!wallet) {
        Log::Error("UpdateValues: no object tagged MoneyManager with a wallet; Money is kept");
        return;
    }
    Money = wallet->Money();
}

void Data::SaveNow(const char* reason) {
    UpdateValues();
    SaveSystem::SavePlayer(*this, reason);
}

void Data::SaveProgress(const char* reason) {
    if (auto* data = platform::FindObjectOfType<Data>()) {
        data->UpdateValues();
        SaveSystem::SavePlayerInBackground(*data, reason);
    }
}

void Data::OnApplicationPause(bool paused) {
    if (paused) SaveNow("pause");
}

void Data::OnApplicationQuit() {
    SaveNow("quit");
}

}  // namespace game
