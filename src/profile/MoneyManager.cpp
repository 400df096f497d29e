#include "profile/MoneyManager.h"

#include <limits>

#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/SceneObject.h"
#include "profile/Data.h"

namespace game {

void MoneyManager::AddMoney(uint32_t amount) {
    constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();
    _money = amount > kMax - _money ? kMax : _money + amount;
    OnMoneyChanged.Invoke();
}

void MoneyManager::SpendMoney(uint32_t amount) {
    if (_money >= amount) {
        _money -= amount;
        OnMoneyChanged.Invoke();
        return;
    }
    platform::Log::Error("Negative Money!!! " + Describe() + ": cannot pay " +
                         std::to_string(amount));
}

void MoneyManager::SetMoney() {
    platform::SceneObject* holder = platform::Find("Data");
    auto* data = holder ? holder->GetComponent<Data>() : nullptr;
    if (!data) {
        platform::Log::Error("SetMoney: no profile object \"Data\"; the wallet keeps " +
                             std::to_string(_money));
        return;
    }
    _money = data->Money;
}

std::string MoneyManager::Describe() const {
    return sceneObject().name + " (MoneyManager) holding " + std::to_string(_money);
}

}  // namespace game
