#pragma once
// Builds each round's maze: a grid of cells copied from the cell template, a 2 x 2 room in its
// middle, passages carved by a randomised depth-first search from one room cell, then traps.
// Both the layout and the carve are frame routines, so a loading display keeps animating.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "maze/CellScript.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Template.h"

namespace game {

class MazeGenerator : public platform::Component {
public:
    /// One grid cell. Owned by the generator; the scene object is owned by `mazeParent`.
    struct Cell {
        platform::Vec2 gridPos;  ///< (x, y): whole numbers, x = 1 … mazeColumns, y = 1 … mazeRows
        platform::Ref<platform::SceneObject> cellObject;
        platform::Ref<CellScript> cScript;
        int unvisitedSlot = -1;  ///< index in `unvisited`, -1 once visited
    };

    /// Grid keys are whole numbers: mixing their integer values is enough and far cheaper than
    /// hashing the float bytes.
    struct GridKeyHash {
        size_t operator()(platform::Vec2 p) const noexcept {
            const auto x = static_cast<int64_t>(p.x), y = static_cast<int64_t>(p.y);
            return static_cast<size_t>(x * 0x9E3779B1LL + y);
        }
    };

    int mazeRows = 0;
    int mazeColumns = 0;
    platform::Template cellTemplate;
    bool disableCellSprite = false;
    platform::Event<> MazeGenerationFinished;
    int CellsPerCall = 3;    ///< layout pacing: a column pauses after every CellsPerCall rows
    int ActivatedCells = 0;  ///< cells created so far; never reset by the generator
    int centreSize = 2;
    std::unordered_map<platform::Vec2, Cell, GridKeyHash> allCells;
    /// Cells the carve has not reached. Removal is by swap with the last entry, so the order
    /// carries no meaning; `Cell::unvisitedSlot` makes membership a constant-time test.
    std::vector<Cell*> unvisited;
    std::vector<Cell*> stack;  ///< the carve's backtracking stack; top is the last element
    std::array<Cell*, 4> centreCells{};
    Cell* currentCell = nullptr;
    Cell* checkCell = nullptr;
    std::array<platform::Vec2, 4> neighbourPositions{platform::Vec2{-1, 0}, platform::Vec2{1, 0},
                                                     platform::Vec2{0, 1}, platform::Vec2{0, -1}};
    float cellSize = 1;
    bool SelfBuild = false;
    platform::Ref<platform::SceneObject> mazeParent;

    // Pacing figures of the latest generation, for tools and tests.
    int layoutFrames = 0;       ///< frames the layout routine waited
    int carveFrames = 0;        ///< frames the carve routine waited
    int carveSteps = 0;         ///< steps of the carve loop, forward and backtrack
    Cell* startCell = nullptr;  ///< the room cell the carve started from: the room's doorway
    long finishedFrame = -1;    ///< frame MazeGenerationFinished last fired in, -1 before

    /// The scene's maze generator (the first one on an active object), or null.
    static MazeGenerator* FindInScene();

    void OnCreate() override;
    void OnDestroy() override;

    /// Deletes the previous maze and starts building a rows x columns one (normalised to even
    /// counts of at least 4). A generation still running is stopped first, and each one starts
    /// from empty collections. Ready when MazeGenerationFinished fires.
    void GenerateMaze(int rows, int columns);
    void MakeLevel();
    void DeleteMaze();
    /// Announces the finished maze.
    void MakeExit();
    /// Starts the carve routine on the current collections.
    void RunAlgorithm();
    void PlaceTraps();
    /// Marks straight three-cell corridors for saws, scanning rows upward.
    void PlaceSaw();
    /// Puts a spike on about one inner cell in ten, on a wall with a free far side.
    void PlaceSpike();

    /// The cell at grid key (x, y), or null outside the grid.
    Cell* CellAt(int x, int y);
    /// The grid key (x, y) of the cell whose square holds `world`; may lie outside the grid.
    std::array<int, 2> GridKeyAt(platform::Vec2 world) const;
    /// Whether the carve has yet to reach `cell`.
    bool IsUnvisited(const Cell& cell) const { return cell.unvisitedSlot >= 0; }

    static bool IsOdd(int value) { return value % 2 != 0; }

private:
    platform::Routine CreateLayout();
    platform::Routine Carve();
    void InitValues();
    void GenerateCell(platform::Vec2 pos, platform::Vec2 keyPos);
    void CreateCentre();
    std::vector<Cell*> GetUnvisitedNeighbours(const Cell& curCell);
    void CompareWalls(Cell& cCell, Cell& nCell);
    static void RemoveWall(CellScript& cScript, int wallID);

    void AddUnvisited(Cell& cell);
    void RemoveUnvisited(Cell& cell);
    CellScript& ScriptAt(int x, int y);

    platform::RoutineHandle layoutRoutine_;
    platform::RoutineHandle carveRoutine_;
};

}  // namespace game
