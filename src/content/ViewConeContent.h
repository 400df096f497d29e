#pragma once
// The player's view cone, from assets/content/viewcone.json.
#include "platform/Content.h"

namespace platform {
class SceneObject;
}

namespace game {

class FieldOfView;
struct Level;

/// Gives `fov` the sweep's settings: reach, width, obstacle layers, density and edge search.
void ConfigureFieldOfView(FieldOfView& fov, const platform::ContentFile& viewcone);

/// Adds the view cone to a character template's root: a switched-off FieldOfView (the spawn
/// switches it on; a character shown in the shop never casts rays) and, as a child at the
/// character's origin, the holder of its mesh, which masks what only shows in sight and lifts
/// the darkness. Call it from the template's builder.
FieldOfView& AddViewCone(platform::SceneObject& character, const platform::ContentFile& viewcone);

/// The round's side of the cone: the bot the camera spectates stays visible outside it.
void JoinViewCone(const Level& level);

}  // namespace game
