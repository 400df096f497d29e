#include "profile/ResetData.h"

#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "profile/Data.h"
#include "profile/MoneyManager.h"
#include "profile/SaveSystem.h"

namespace game {

void ResetData::Reset() {
    auto* data = platform::FindObjectOfType<Data>();
    if (!data) {
        platform::Log::Error("Reset: there is no profile to clear");
        return;
    }
    data->Character = 0;
    std::vector<bool>& flags = data->UnlockedCharacters;
    for (size_t i = 1; i < flags.size(); ++i) flags[i] = false;
    data->Money = 0;
    SaveSystem::SavePlayer(*data, "reset");
    if (auto* wallet = platform::FindObjectOfType<MoneyManager>()) wallet->SetMoney();
    // Otherwise the previous character's copy would play the next round under character 0.
    data->LoadCharacter();
    platform::SceneManager::LoadScene(platform::SceneManager::GetActiveScene().buildIndex());
}

}  // namespace game
