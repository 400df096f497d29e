#pragma once
// Sizes a round's level for its difficulty: the maze, the grid bots walk on and the shrinking
// zone with its countdown; then starts building the maze.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace game {

class MazeGenerator;

class Scaler : public platform::Component {
public:
    /// Cells along each side of the maze at `difficulty`: 4 d + 8.
    static int MazeSideFor(int difficulty) { return 4 * difficulty + 8; }
    /// Path-finding nodes along each side of a cell.
    static constexpr int kNodesPerCell = 4;

    platform::Ref<MazeGenerator> _mazeGenerator;

    /// Sizes the maze (rows = columns = MazeSideFor), the active path-finding instance's first
    /// graph (four nodes per cell side, not scanned), the zone and its countdown (60 s per
    /// difficulty step), then starts generation. A negative difficulty is refused before any
    /// change; with no path-finding instance, or a first graph that is no grid graph, only the
    /// maze's counts are set and an error is logged.
    void MakeLevelOfDifficulty(int difficulty);
};

}  // namespace game
