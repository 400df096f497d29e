#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"
#include "profile/MoneyManager.h"

namespace game {

/// A label showing the wallet's amount in plain digits. Needs a platform::Text on its object.
class MoneyUI : public platform::Component {
public:
    platform::Ref<platform::Text> textLabel;
    platform::Ref<MoneyManager> moneyManager;

    /// Finds the wallet (object tagged "MoneyManager"), listens to it and shows its amount.
    /// Each enable adds the listener again; it is never removed (the event skips dead labels).
    void OnEnable() override;
    /// Shows the wallet's current amount.
    void OnMoneyChanged();
};

}  // namespace game
