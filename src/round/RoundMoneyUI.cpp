/*
 * Redraws the label when the round's money reports a change, so no per-frame polling is needed.
 */
#include "round/RoundMoneyUI.h"

#include <string>

#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/ui/Text.h"
#include "round/RoundMoney.h"

namespace game {

void RoundMoneyUI::OnCreate() {
    label_ = GetComponent<platform::Text>();
    roundMoney = platform::FindObjectOfType<RoundMoney>();
    if (!roundMoney) {
        platform::Log::Error("RoundMoneyUI: no RoundMoney in the scene");
        return;
    }
    roundMoney->OnMoneyChanged.AddListener(*this, [this] { Show(); });
    // The event fires on changes alone, so the starting amount has to be drawn here.
    Show();
}

void RoundMoneyUI::Show() {
    if (label_ && roundMoney) label_->text = std::to_string(roundMoney->Money());
}

}  // namespace game
