#include "profile/SkinContent.h"

#include "platform/Objects.h"
#include "platform/SceneObject.h"
#include "platform/tools/EventLog.h"
#include "platform/ui/Image.h"

namespace game {

void SkinContent::OnCreate() {
    ChangeStats();
    if (ShopScroller)
        ShopScroller->choosedItemChanged.AddListener(*this, [this] { ChangeStats(); });
    _data = platform::FindObjectOfType<Data>();
    if (!_data) return;
    PlaceMarker(_data->Character);
    TintItems(nullptr);
}

void SkinContent::SetPlayer() {
    auto* strip = GetComponent<game::Content>();
    if (!strip || !_data) return;
    uint32_t n = strip->contentNum();
    _data->Character = n;
    _data->LoadCharacter();
    platform::EventLog::Write("choose", {{"character", _data->Character}});
    PlaceMarker(n);
    TintItems(&kOwnedTint);
}

void SkinContent::ChangeStats() {
    if (!StatsManagerUI) return;
    StatsManagerUI->Character = ShopScroller ? ShopScroller->choosedItem : nullptr;
    StatsManagerUI->ChangeStats();
}

void SkinContent::PlaceMarker(uint32_t character) {
    if (Equiped) Equiped->transform().SetLocalPosition({kMarkerSpacing * character, 0, 0});
}

void SkinContent::TintItems(const platform::Color* owned) {
    platform::Transform& strip = transform();
    const int items = strip.childCount() - 1;
    for (int i = 0; i < items; ++i) {
        auto* picture = strip.GetChild(i).sceneObject().GetComponent<platform::Image>();
        if (!picture) continue;
        if (!_data->IsUnlocked(static_cast<uint32_t>(i)))
            picture->color = kLockedTint;
        else if (owned)
            picture->color = *owned;
    }
}

}  // namespace game
