/*
 * Prepares a level in a fixed order: maze counts, path-finding grid, zone, then maze generation.
 * An error before the zone step ends the call without building a maze, whereas a missing zone is
 * only logged.
 */
#include "maze/Scaler.h"

#include <stdexcept>
#include <string>

#include "maze/MazeGenerator.h"
#include "maze/RedSquare.h"
#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/pathfinding/AstarPath.h"

namespace game {

void Scaler::MakeLevelOfDifficulty(int difficulty) {
    using platform::Log;
    // A negative difficulty would size the grid at zero nodes or fewer.
    if (difficulty < 0) {
        Log::Error("Scaler: difficulty " + std::to_string(difficulty) + " is negative");
        return;
    }
    if (!_mazeGenerator) {
        Log::Error("Scaler: no maze generator");
        return;
    }
    MazeGenerator& generator = *_mazeGenerator;
    // The side is a multiple of 4 and at least 8, so the generator's own rounding leaves it
    // unchanged and the path-finding grid below matches the maze that gets built.
    generator.mazeColumns = MazeSideFor(difficulty);
    generator.mazeRows = MazeSideFor(difficulty);

    auto* astar = platform::pathfinding::AstarPath::active();
    if (!astar) {
        Log::Error("Scaler: the scene has no path-finding instance");
        return;
    }
    auto* grid = astar->FirstGridGraph();
    if (!grid) {
        Log::Error("Scaler: the path-finding instance's first graph is not a grid graph");
        return;
    }
    MazeGenerator* sceneGenerator = MazeGenerator::FindInScene();
    const float cellSize = sceneGenerator ? sceneGenerator->cellSize : generator.cellSize;
    try {
        // At difficulty 3 the maze has 20 cells per side, so the grid gets 80 nodes of cellSize /
        // 4 and spans the same width as the maze.
        grid->SetDimensions(generator.mazeColumns * kNodesPerCell,
                            generator.mazeRows * kNodesPerCell, cellSize / kNodesPerCell);
    } catch (const std::invalid_argument& e) {
        Log::Error(std::string("Scaler: ") + e.what());
        return;
    }

    if (auto* zone = platform::FindObjectOfType<RedSquare>()) {
        zone->transform().SetLocalScale({cellSize * static_cast<float>(generator.mazeColumns),
                                         cellSize * static_cast<float>(generator.mazeRows), 1});
        // Difficulty 3 gives 180 seconds; difficulty 0 gives none, so the zone's countdown loop is
        // skipped. RedSquare reads the value when its Setup runs.
        zone->StartingTime = static_cast<float>(difficulty) * 60.f;
    } else {
        Log::Error("Scaler: the scene has no shrinking zone");
    }
    generator.GenerateMaze(generator.mazeRows, generator.mazeColumns);
}

}  // namespace game
