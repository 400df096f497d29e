#include "profile/MoneyManager.h"

#include <limits>

#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/SceneObject.h"
#include "platform/tools/EventLog.h"
#include "profile/Data.h"

namespace game {
namespace {
void LogWallet(uint32_t before, uint32_t after, const char* call) {
    platform::EventLog::Write("wallet", {{"before", before}, {"after", after}, {"call", call}});
}
}  // namespace

void MoneyManager::AddMoney(uint32_t amount) {
    constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();
    uint32_t before = _money;
    _money = amount > kMax - _money ? kMax : _money + amount;
    LogWallet(before, _money, "AddMoney");
    OnMoneyChanged.Invoke();
}

void MoneyManager::SpendMoney(uint32_t amount) {
    if (_money >= amount) {
        _money -= amount;
        LogWallet(_money + amount, _money, "SpendMoney");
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
    LogWallet(_money, data->Money, "SetMoney");
    _money = data->Money;
}

std::string MoneyManager::Describe() const {
    return sceneObject().name + " (MoneyManager) holding " + std::to_string(_money);
}

}  // namespace game
