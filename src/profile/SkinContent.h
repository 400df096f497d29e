#pragma once
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "profile/Data.h"
#include "profile/ShopScroller.h"
#include "profile/StatsManagerUI.h"

namespace game {

/// On the item strip: keeps the equipped marker on the chosen character, darkens the ones
/// not owned and shows the stats of the item under view.
class SkinContent : public platform::Component {
public:
    /// The equipped marker, placed in the strip's own units.
    platform::Ref<platform::SceneObject> Equiped;
    platform::Ref<game::StatsManagerUI> StatsManagerUI;
    platform::Ref<game::ShopScroller> ShopScroller;

    /// Spacing of the marker's places: item i is marked at x = kMarkerSpacing * i.
    static constexpr float kMarkerSpacing = 192;
    static constexpr platform::Color kOwnedTint{1, 1, 1, 1};
    static constexpr platform::Color kLockedTint{0.1f, 0.1f, 0.1f, 1};

    void OnCreate() override;
    /// Makes the strip's contentNum the chosen character: the profile's choice, the stored
    /// character copy, the marker and the tints.
    void SetPlayer();
    /// Shows the stats of the scroller's item under view.
    void ChangeStats();

private:
    void PlaceMarker(uint32_t character);
    /// Tints the items' pictures (never the strip's last child, which is no item); owned ones
    /// get `owned`, or keep their colour when it is null.
    void TintItems(const platform::Color* owned);

    platform::Ref<Data> _data;
};

}  // namespace game
