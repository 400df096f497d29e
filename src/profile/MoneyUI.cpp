#include "profile/MoneyUI.h"

#include <string>

#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/SceneObject.h"

namespace game {

void MoneyUI::OnEnable() {
    platform::SceneObject* holder = platform::FindWithTag("MoneyManager");
    moneyManager = holder ? holder->GetComponent<MoneyManager>() : nullptr;
    textLabel = GetComponent<platform::Text>();
    if (!moneyManager || !textLabel) {
        platform::Log::Error("MoneyUI on '" + sceneObject().name + "' lacks " +
                             (moneyManager ? "a text label" : "a wallet"));
        return;
    }
    moneyManager->OnMoneyChanged.AddListener(*this, [this] { OnMoneyChanged(); });
    OnMoneyChanged();
}

void MoneyUI::OnMoneyChanged() {
    if (textLabel && moneyManager) textLabel->text = std::to_string(moneyManager->Money());
}

}  // namespace game
