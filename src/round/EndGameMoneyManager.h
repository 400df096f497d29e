#pragma once
// The results screen's count: banks an escape's money and bonus, then counts it down on screen
// and returns to the main menu.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Text;
}

namespace game {

class InfoHolder;

class EndGameMoneyManager : public platform::Component {
public:
    platform::Ref<platform::Text> collected;     ///< the round's money, counting down
    platform::Ref<platform::Text> saved;         ///< money banked, counting up (escape only)
    platform::Ref<platform::Text> character;     ///< the character bonus, "+" and the amount
    platform::Ref<game::InfoHolder> InfoHolder;  ///< found in Setup

    /// Finds the surviving round outcome and starts the count with the character bonus.
    /// Without an outcome it logs, pays nothing and counts nothing.
    void Setup(int32_t healthMoney);

private:
    platform::Routine TransferMoney(int32_t healthMoney);
    /// Counts `money` down to 0 (and, on an escape, `saved` up to it) over five seconds.
    platform::Routine CountDown(int64_t money, bool escaped);
};

}  // namespace game
