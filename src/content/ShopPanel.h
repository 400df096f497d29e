#pragma once

namespace platform {
class SceneObject;
}

namespace game {

/// The main menu's shop and advert corner: the chosen character turning with its stats, the
/// shop control and the advert-for-coins control on `menuCanvas`, and the shop panel (a
/// canvas of its own over the menu) with the item strip, the arrows, the choose and buy
/// controls and the stats of the character in view. Values from assets/content/shop.json.
/// Needs the scene's CharactersContainer, the profile object and the camera built first.
void BuildShop(platform::SceneObject& menuCanvas);

}  // namespace game
