#include "profile/ShopScroller.h"

#include <string>

#include "platform/Objects.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/tools/EventLog.h"
#include "platform/ui/Text.h"
#include "profile/MoneyManager.h"

namespace game {
namespace {

void SetPointLight(platform::SceneObject& strip, int64_t index, bool on) {
    if (index < 0 || index >= strip.transform().childCount()) return;
    platform::SceneObject& item = strip.transform().GetChild(static_cast<int>(index)).sceneObject();
    if (platform::SceneObject* light = item.FindChild("Point Light")) light->SetActive(on);
}

}  // namespace

void ShopScroller::OnEnable() {
    Avaliable = OwnedCharacters(platform::FindObjectOfType<Data>());
    ChangeChoosedItem();
    UpdateButtons();
}

void ShopScroller::OnDisable() {
    if (!Executing) return;
    StopAllRoutines();
    EndSlide();
}

const uint32_t* ShopScroller::PriceOf(uint32_t i) const {
    return i < Costs.size() ? &Costs[i] : nullptr;
}

void ShopScroller::UpdateButtons() {
    bool owned = Avaliable[contentCount];
    const uint32_t* price = PriceOf(contentCount);
    if (SubmitButton) SubmitButton->SetActive(owned);
    // A character without a price cannot be bought.
    if (BuyButton) BuyButton->SetActive(!owned && price);
    if (BuyButton && price)
        if (auto* label = BuyButton->GetComponentInChildren<platform::Text>(true))
            label->text = std::to_string(*price);
}

void ShopScroller::ChangeChoosedItem() {
    platform::SceneObject* strip = Content ? &Content->sceneObject() : nullptr;
    if (strip && contentCount < static_cast<uint32_t>(strip->transform().childCount()))
        choosedItem = &strip->transform().GetChild(static_cast<int>(contentCount)).sceneObject();
    choosedItemChanged.Invoke();
}

void ShopScroller::ScrollLeft() {
    if (!Content || Executing) return;
    int64_t n = Content->sceneObject().transform().childCount();
    if (static_cast<int64_t>(contentCount) >= n - 2) return;
    ++contentCount;
    StartRoutine(Slide(-1));
    UpdateButtons();
    ChangeChoosedItem();
}

void ShopScroller::ScrollRight() {
    if (!Content || contentCount == 0 || Executing) return;
    --contentCount;
    StartRoutine(Slide(+1));
    UpdateButtons();
    ChangeChoosedItem();
}

platform::Routine ShopScroller::Slide(int direction) {
    Executing = true;
    slideFrom_ = Content->transform().localPosition();
    slideDirection_ = direction;
    lightsSwapped_ = false;
    // Summed in double: sixty float frames of 1/60 s must reach the full second.
    double t = 0;
    PlaceStrip(t);
    co_await platform::NextFrame{};
    t += platform::Time::unscaledDeltaTime();
    while (t < kLightSwapSeconds) {
        PlaceStrip(t);
        co_await platform::NextFrame{};
        t += platform::Time::unscaledDeltaTime();
    }
    SwapLights();
    while (t < kSlideSeconds) {
        PlaceStrip(t);
        co_await platform::NextFrame{};
        t += platform::Time::unscaledDeltaTime();
    }
    EndSlide();
}

void ShopScroller::PlaceStrip(double t) {
    if (!Content) return;
    float offset = static_cast<float>(slideDirection_ * InBetweenDist) *
                   (1 - curve.Evaluate(static_cast<float>(t)));
    Content->transform().SetLocalPosition(slideFrom_ + platform::Vec3{offset, 0, 0});
}

void ShopScroller::SwapLights() {
    lightsSwapped_ = true;
    if (!Content) return;
    platform::SceneObject& strip = Content->sceneObject();
    SetPointLight(strip, contentCount, true);
    // A left slide came from the item before, a right slide from the one after.
    SetPointLight(strip, static_cast<int64_t>(contentCount) + slideDirection_, false);
}

void ShopScroller::EndSlide() {
    if (!lightsSwapped_) SwapLights();
    if (Content)
        Content->transform().SetLocalPosition(
            slideFrom_ + platform::Vec3{static_cast<float>(slideDirection_ * InBetweenDist), 0, 0});
    Executing = false;
}

void ShopScroller::Submit() {
    if (Content) Content->Set(contentCount);
}

void ShopScroller::Buy() {
    auto* wallet = platform::FindObjectOfType<MoneyManager>();
    auto* profile = platform::FindObjectOfType<Data>();
    const uint32_t* price = PriceOf(contentCount);
    // An owned character is never sold twice; one without a price is not for sale.
    if (!wallet || !profile || !price || profile->IsUnlocked(contentCount)) return;
    bool ok = wallet->Money() >= *price;
    platform::EventLog::Write("buy", {{"character", contentCount}, {"price", *price}, {"ok", ok}});
    if (!ok) return;
    profile->SetUnlocked(contentCount, true);
    wallet->SpendMoney(*price);
    Submit();
    Data::SaveProgress("buy");
    UpdateButtons();
}

}  // namespace game
