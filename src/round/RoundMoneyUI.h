#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Text;
}

namespace game {

class RoundMoney;

/// Shows the round's money, as a plain number, on the label of its own object.
class RoundMoneyUI : public platform::Component {
public:
    platform::Ref<RoundMoney> roundMoney;

    void OnCreate() override;

private:
    void Show();
    platform::Ref<platform::Text> label_;
};

}  // namespace game
