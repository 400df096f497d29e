#pragma once

namespace game {

/// Build indices of the game's scenes.
enum SceneIndex { kMainMenuScene = 0, kGameScene = 1, kResultsScene = 2, kTutorialScene = 3 };

/// Installs the build list: main menu, game, results, tutorial.
void RegisterScenes();

/// Scene builders, one file each.
void BuildMainMenuScene();
void BuildGameScene();
void BuildResultsScene();
void BuildTutorialScene();

}  // namespace game
