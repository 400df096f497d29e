#pragma once

namespace platform {
class SceneObject;
}

namespace game {

/// The main menu's own controls on `canvas`: play, the difficulty of the next round, the
/// tutorial, a reset behind a confirmation, the offer of the tutorial on a first start, the
/// swinging light, the frame pace and the loader of the stored character copy. Values from
/// assets/content/mainmenu.json ("controls").
void BuildMenuControls(platform::SceneObject& canvas);

/// Records a first start (the profile's OnFirstAppEnter): the menu offers the tutorial once
/// its canvas exists.
void NoteFirstStart();

}  // namespace game
