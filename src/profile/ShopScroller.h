#pragma once
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "profile/AnimationCurve.h"
#include "profile/Content.h"
#include "profile/Data.h"

namespace game {

/// The profile's owned flags as the shop sees them: read and written through the profile,
/// so a stored list shorter or longer than the characters is never indexed past its end.
class OwnedCharacters {
public:
    OwnedCharacters() = default;
    explicit OwnedCharacters(Data* profile) : profile_(profile) {}
    bool operator[](uint32_t i) const { return profile_ && profile_->IsUnlocked(i); }
    void Set(uint32_t i, bool owned) {
        if (profile_) profile_->SetUnlocked(i, owned);
    }

private:
    platform::Ref<Data> profile_;
};

/// The shop's browser: steps through the characters on the item strip one at a time, with
/// an eased slide of the strip, and shows the choose or the buy control for the one in view.
class ShopScroller : public platform::Component {
public:
    /// The item under view (the strip's child `contentCount`).
    platform::Ref<platform::SceneObject> choosedItem;
    /// Invoked whenever `choosedItem` is set.
    platform::Event<> choosedItemChanged;
    /// The item strip.
    platform::Ref<game::Content> Content;
    /// How far the strip moves along x per step: the spacing of the items.
    int32_t InBetweenDist = 192;
    /// Easing of a slide over its second: from 1 at time 0 to 0 at time 1.
    AnimationCurve curve;
    /// Index of the item under view.
    uint32_t contentCount = 0;
    /// The profile's owned flags, taken each time the shop opens.
    OwnedCharacters Avaliable;
    platform::Ref<platform::SceneObject> SubmitButton;  ///< the choose control
    /// The buy control; the first label on or beneath it shows the price.
    platform::Ref<platform::SceneObject> BuyButton;
    /// Price of each character.
    std::vector<uint32_t> Costs;
    /// A slide is running; the arrows do nothing meanwhile.
    bool Executing = false;

    /// Real seconds a slide takes, and into it the moment the item lights change.
    static constexpr float kSlideSeconds = 1;
    static constexpr float kLightSwapSeconds = 0.1f;

    void OnEnable() override;
    /// Switched off mid-slide, the strip jumps to where the slide ends: the routine stops
    /// with the object, and a slide left unfinished would keep the arrows dead for good.
    void OnDisable() override;

    void ScrollLeft();   ///< to the next character
    void ScrollRight();  ///< to the previous character
    /// Chooses the character under view (through the strip's SetEvent).
    void Submit();
    /// Buys the character under view when it is not owned and the wallet holds its price;
    /// the bought character is then chosen at once.
    void Buy();
    void ChangeChoosedItem();
    void UpdateButtons();

private:
    platform::Routine Slide(int direction);
    void PlaceStrip(double t);
    void SwapLights();
    void EndSlide();
    /// The price of character `i`, or nothing when the price list has none.
    const uint32_t* PriceOf(uint32_t i) const;

    platform::Vec3 slideFrom_;
    int slideDirection_ = 0;  // -1 left, +1 right
    bool lightsSwapped_ = false;
};

}  // namespace game
