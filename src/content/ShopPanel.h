#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {
class ContentFile;
class SceneObject;
}  // namespace platform

namespace game {

/// The main menu's shop and advert corner: the chosen character turning with its stats, the
/// shop control and the advert-for-coins control on `menuCanvas`, and the shop panel (a
/// canvas of its own over the menu) with the item strip, the arrows, the choose and buy
/// controls and the stats of the character in view. Values from assets/content/shop.json.
/// Needs the scene's CharactersContainer, the profile object and the camera built first.
void BuildShop(platform::SceneObject& menuCanvas);

/// The prices of `file`'s key "prices", one per character; another count is a content error.
std::vector<uint32_t> ShopPrices(const platform::ContentFile& file, size_t characters);

}  // namespace game
