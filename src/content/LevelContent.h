#pragma once
// A round's level in the game scene: camera, path-finding grid, maze generator with its sizing
// and activation, the loading display and the shrinking zone with its timer, wired together.
#include <vector>

#include "platform/Content.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/pathfinding/AstarPath.h"

namespace game {

class MazeGenerator;
class Scaler;
class MazeActivator;
class LoadingSlider;
class RedSquare;
class RedSquareTimer;
class GridPrescan;

/// The level's parts, for the other subsystems to join: the level is ready when
/// `activator->MazeActivationFinished` fires; the loading display is where loading shows.
struct Level {
    int difficulty = 0;
    platform::Ref<platform::SceneObject> camera;  ///< tagged "MainCamera"
    platform::Ref<platform::pathfinding::AstarPath> astar;
    platform::Ref<MazeGenerator> generator;
    platform::Ref<Scaler> scaler;
    platform::Ref<MazeActivator> activator;  ///< on the generator's object
    platform::Ref<GridPrescan> prescan;      ///< on the generator's object
    platform::Ref<platform::SceneObject> canvas;
    platform::Ref<platform::SceneObject> loadingDisplay;  ///< hidden once the cells are made
    platform::Ref<LoadingSlider> loadingSlider;
    platform::Ref<RedSquare> zone;
    platform::Ref<RedSquareTimer> timer;
};

/// Builds and wires the level for `difficulty` from assets/content/level.json and maze.json;
/// nothing is generated until StartLevel.
Level BuildLevel(int difficulty);
/// Sizes the level for its difficulty and starts building the maze.
void StartLevel(const Level& level);

/// Cell objects switched on per frame so that `cells` take at most `maxFrames` frames: the
/// smallest divisor of `cells` that does it, so that no cell is left out.
int ActivationBatch(int cells, int maxFrames);

/// The zone's shrink steps for a maze `side` cells square, from the entry of the largest side
/// listed that is not above it: durations, and local scales of `cellSize` units a cell.
struct ZoneSteps {
    std::vector<float> timePerShrink;
    std::vector<platform::Vec3> shrinkToSize;
};
/// Reads every entry of "zone/steps" and checks it: lists of equal length, sizes that never
/// grow, none above the entry's side, the last one the centre room. Throws ContentError.
ZoneSteps ReadZoneSteps(const platform::ContentFile& level, int side, float cellSize);

}  // namespace game
