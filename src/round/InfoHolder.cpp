/*
 * Keeps the newest outcome holder as the sole one and fills it from the round's money when
 * EndRound asks.
 */
#include "round/InfoHolder.h"

#include "platform/Log.h"
#include "platform/Objects.h"
#include "round/RoundMoney.h"

namespace game {

void InfoHolder::OnCreate() {
    auto holders = platform::FindObjectsOfType<InfoHolder>();
    if (holders.size() < 2) return;
    for (InfoHolder* other : holders)
        if (other != this) platform::Destroy(other->sceneObject());
}

void InfoHolder::SaveData() {
    auto* roundMoney = platform::FindObjectOfType<RoundMoney>();
    if (!roundMoney) {
        platform::Log::Error("InfoHolder.SaveData: no RoundMoney in the scene; Money stays " +
                             std::to_string(Money));
        return;
    }
    // Totals above 2147483647 turn negative here: 4294967295, which is 0 less one coin after
    // wrapping, arrives as -1.
    Money = static_cast<int32_t>(roundMoney->Money());
}

const char* PlayerTypeName(InfoHolder::PlayerTypes type) {
    switch (type) {
        case InfoHolder::PlayerTypes::Died:
            return "Died";
        case InfoHolder::PlayerTypes::Escaped:
            return "Escaped";
    }
    // Reached by a value outside the two enumerators, such as a cast from 2.
    return "PlayerTypes(other)";
}

}  // namespace game
