/*
 * Builds a maze over several frames. GenerateMaze stops any earlier run, empties the shared
 * collections and starts CreateLayout, which fills allCells and unvisited, opens the centre room
 * and then starts Carve. Carve walks from currentCell until unvisited is empty, places the traps
 * and ends with MakeExit. The other collections hold plain pointers to values inside allCells: an
 * unordered_map keeps those addresses through a rehash, but erasing or clearing entries ends them.
 */
#include "maze/MazeGenerator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/Objects.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace game {
namespace {

using platform::Ref;
using platform::Vec2;

// Generators in creation order. Every cell asks for its generator as it is created, and a scan
// of the whole component registry per cell would make building a large maze quadratic.
std::vector<Ref<MazeGenerator>>& Generators() {
    static std::vector<Ref<MazeGenerator>> list;
    return list;
}

int Whole(float v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

MazeGenerator* MazeGenerator::FindInScene() {
    auto& list = Generators();
    std::erase_if(list, [](const Ref<MazeGenerator>& g) { return !g; });
    for (auto& g : list)
        if (g.alive() && g->sceneObject().activeInHierarchy()) return g.get();
    return nullptr;
}

void MazeGenerator::OnCreate() {
    Generators().emplace_back(this);
    if (SelfBuild) GenerateMaze(mazeRows, mazeColumns);
}

void MazeGenerator::OnDestroy() {
    std::erase_if(Generators(), [this](const Ref<MazeGenerator>& g) { return !g || g == this; });
}

void MazeGenerator::GenerateMaze(int rows, int columns) {
    // A generation still running would go on carving cells that are about to be destroyed.
    StopRoutine(std::exchange(layoutRoutine_, {}));
    StopRoutine(std::exchange(carveRoutine_, {}));
    if (mazeParent) DeleteMaze();
    // Each maze starts from empty collections: entries kept from an earlier maze would point
    // the carve at destroyed cells.
    allCells.clear();
    unvisited.clear();
    stack.clear();
    centreCells = {};
    currentCell = nullptr;
    checkCell = nullptr;
    startCell = nullptr;
    layoutFrames = carveFrames = carveSteps = 0;

    mazeRows = rows;
    mazeColumns = columns;
    layoutRoutine_ = StartRoutine(CreateLayout());
}

void MazeGenerator::MakeLevel() {
    GenerateMaze(mazeRows, mazeColumns);
}

// Removes the scene side only. allCells and the lists pointing into it keep their entries until
// the next GenerateMaze clears them.
void MazeGenerator::DeleteMaze() {
    if (mazeParent) platform::Destroy(*mazeParent);
}

void MazeGenerator::MakeExit() {
    finishedFrame = platform::Time::frameCount();
    MazeGenerationFinished.Invoke();
}

void MazeGenerator::RunAlgorithm() {
    carveRoutine_ = StartRoutine(Carve());
}

// Odd counts drop by one, then small ones are raised: 9 becomes 8, while 3 becomes 2 and then 4.
// CreateCentre relies on even counts to find a 2 x 2 middle.
void MazeGenerator::InitValues() {
    if (IsOdd(mazeRows)) mazeRows -= 1;
    if (IsOdd(mazeColumns)) mazeColumns -= 1;
    mazeRows = std::max(mazeRows, 4);
    mazeColumns = std::max(mazeColumns, 4);
    mazeParent = &platform::SceneObject::Create("Maze");
}

platform::Routine MazeGenerator::CreateLayout() {
    InitValues();
    // A pace below 1 would divide by zero; it means "no pause before the next row".
    const int perCall = std::max(CellsPerCall, 1);
    allCells.reserve(static_cast<size_t>(mazeRows) * static_cast<size_t>(mazeColumns));
    unvisited.reserve(static_cast<size_t>(mazeRows) * static_cast<size_t>(mazeColumns));
    // Centres the grid on the origin: with 8 columns of size 1, x0 is 0.5 - 4 = -3.5 and the last
    // column lands on 3.5. GridKeyAt reverses this mapping, so the two must change together.
    const float x0 = cellSize * 0.5f - cellSize * static_cast<float>(mazeColumns / 2);
    const float y0 = cellSize * 0.5f - cellSize * static_cast<float>(mazeRows / 2);
    Vec2 spawn{x0, y0};
    for (int x = 1; x <= mazeColumns; ++x) {
        for (int y = 1; y <= mazeRows; ++y) {
            GenerateCell(spawn, Vec2{static_cast<float>(x), static_cast<float>(y)});
            spawn.y += cellSize;
            ++ActivatedCells;
            // The test uses the row number, so the count restarts in each column: 8 rows at a pace
            // of 3 wait after rows 3 and 6.
            if (y % perCall == 0) {
                ++layoutFrames;
                co_await platform::NextFrame{};
            }
        }
        spawn.y = y0;
        spawn.x += cellSize;
    }
    CreateCentre();
    carveRoutine_ = StartRoutine(Carve());
}

void MazeGenerator::GenerateCell(Vec2 pos, Vec2 keyPos) {
    Cell cell;
    cell.gridPos = keyPos;
    // Cell templates are built unturned, so the copy keeps the template's own rotation.
    platform::SceneObject& obj =
        platform::Instantiate(cellTemplate, platform::Vec3{pos.x, pos.y, 0}, 0, mazeParent.get());
    cell.cellObject = obj;
    obj.name =
        "Cell - X:" + std::to_string(Whole(keyPos.x)) + " Y:" + std::to_string(Whole(keyPos.y));
    cell.cScript = obj.GetComponent<CellScript>();
    if (disableCellSprite)
        if (auto* sprite = obj.GetComponent<platform::SpriteRenderer>()) sprite->SetEnabled(false);

    auto [it, fresh] = allCells.try_emplace(keyPos);
    // A cell already stored under this key must leave unvisited before it is overwritten, because
    // the assignment below would lose the slot number that RemoveUnvisited needs.
    if (!fresh && IsUnvisited(it->second)) RemoveUnvisited(it->second);
    it->second = std::move(cell);
    AddUnvisited(it->second);
}

// Opens the walls between the four middle cells. In an 8 x 8 maze c and r are 4, giving (4, 5),
// (5, 5), (4, 4) and (5, 4) in index order. The cells are dereferenced unchecked, so the layout
// must be complete.
void MazeGenerator::CreateCentre() {
    const int c = mazeColumns / 2;
    const int r = mazeRows / 2;
    centreCells[0] = CellAt(c, r + 1);
    RemoveWall(*centreCells[0]->cScript, 4);
    RemoveWall(*centreCells[0]->cScript, 2);
    centreCells[1] = CellAt(c + 1, r + 1);
    RemoveWall(*centreCells[1]->cScript, 4);
    RemoveWall(*centreCells[1]->cScript, 1);
    centreCells[2] = CellAt(c, r);
    RemoveWall(*centreCells[2]->cScript, 3);
    RemoveWall(*centreCells[2]->cScript, 2);
    centreCells[3] = CellAt(c + 1, r);
    RemoveWall(*centreCells[3]->cScript, 3);
    RemoveWall(*centreCells[3]->cScript, 1);

    std::vector<int> indices{0, 1, 2, 3};
    const int i = platform::Random::Range(0, static_cast<int>(indices.size()));
    const int start = indices[i];
    indices.erase(indices.begin() + i);
    currentCell = centreCells[start];
    startCell = currentCell;
    // The other three room cells count as visited, so the carve never enters them and the room
    // opens to the maze only through the start cell.
    for (int other : indices)
        if (IsUnvisited(*centreCells[other])) RemoveUnvisited(*centreCells[other]);
}

// Each forward step marks one cell visited; at a dead end the stack is popped until a cell with
// unvisited neighbours turns up. An 8 x 8 maze has 64 - 4 = 60 cells outside the room, hence 60
// forward steps plus the backtracking ones.
platform::Routine MazeGenerator::Carve() {
    if (currentCell && IsUnvisited(*currentCell)) RemoveUnvisited(*currentCell);
    int steps = 0;
    while (!unvisited.empty()) {
        ++steps;
        ++carveSteps;
        std::vector<Cell*> neighbours = GetUnvisitedNeighbours(*currentCell);
        if (!neighbours.empty()) {
            const int k = platform::Random::Range(0, static_cast<int>(neighbours.size()));
            checkCell = neighbours[k];
            stack.push_back(currentCell);
            CompareWalls(*currentCell, *checkCell);
            currentCell = checkCell;
            RemoveUnvisited(*checkCell);
        } else if (!stack.empty()) {
            currentCell = stack.back();
            stack.pop_back();
        }
        if (steps == 10) {
            steps = 0;
            ++carveFrames;
            co_await platform::NextFrame{};
        }
    }
    // Traps are placed once no more walls will be removed, and the event comes last so that its
    // listeners find them in place.
    PlaceSaw();
    PlaceSpike();
    MakeExit();
}

std::vector<MazeGenerator::Cell*> MazeGenerator::GetUnvisitedNeighbours(const Cell& curCell) {
    std::vector<Cell*> result;
    result.reserve(neighbourPositions.size());
    for (Vec2 offset : neighbourPositions) {
        auto it = allCells.find(curCell.gridPos + offset);
        if (it != allCells.end() && IsUnvisited(it->second)) result.push_back(&it->second);
    }
    return result;
}

// Neighbours each have their own wall on the shared side, so both must go: moving from (3, 2) to
// (4, 2) removes wall 1 of the new cell and wall 2 of the current one.
void MazeGenerator::CompareWalls(Cell& cCell, Cell& nCell) {
    const Vec2 c = cCell.gridPos, n = nCell.gridPos;
    if (n.x < c.x) {
        RemoveWall(*nCell.cScript, 2);
        RemoveWall(*cCell.cScript, 1);
    } else if (n.x > c.x) {
        RemoveWall(*nCell.cScript, 1);
        RemoveWall(*cCell.cScript, 2);
    } else if (n.y > c.y) {
        RemoveWall(*nCell.cScript, 4);
        RemoveWall(*cCell.cScript, 3);
    } else if (n.y < c.y) {
        RemoveWall(*nCell.cScript, 3);
        RemoveWall(*cCell.cScript, 4);
    }
}

// Wall ids are 1 left, 2 right, 3 up and 4 down; other values do nothing. The flag is cleared even
// if the wall object is already gone.
void MazeGenerator::RemoveWall(CellScript& cScript, int wallID) {
    auto knockDown = [](Ref<platform::SceneObject>& wall, bool& flag) {
        if (wall) platform::Destroy(*wall);
        flag = false;
    };
    switch (wallID) {
        case 1:
            knockDown(cScript.wallL, cScript.left);
            break;
        case 2:
            knockDown(cScript.wallR, cScript.right);
            break;
        case 3:
            knockDown(cScript.wallU, cScript.up);
            break;
        case 4:
            knockDown(cScript.wallD, cScript.down);
            break;
        default:
            break;
    }
}

MazeGenerator::Cell* MazeGenerator::CellAt(int x, int y) {
    auto it = allCells.find(Vec2{static_cast<float>(x), static_cast<float>(y)});
    return it == allCells.end() ? nullptr : &it->second;
}

std::array<int, 2> MazeGenerator::GridKeyAt(Vec2 world) const {
    const auto key = [this](float w, int count) {
        // Rounding down, unlike a cast, keeps points left of the grid out of column 1: with 8
        // columns of size 1, -3.5 gives 0.5 and key 1, while -4.2 gives -0.2 and key 0.
        return static_cast<int>(std::floor(w / cellSize + static_cast<float>(count / 2))) + 1;
    };
    return {key(world.x, mazeColumns), key(world.y, mazeRows)};
}

CellScript& MazeGenerator::ScriptAt(int x, int y) {
    return *CellAt(x, y)->cScript;
}

void MazeGenerator::AddUnvisited(Cell& cell) {
    cell.unvisitedSlot = static_cast<int>(unvisited.size());
    unvisited.push_back(&cell);
}

// The last entry takes the freed slot: removing B from A B C D leaves A D C. The -1 is written
// last because the cell may itself be that last entry, whose slot was just rewritten.
void MazeGenerator::RemoveUnvisited(Cell& cell) {
    const int slot = cell.unvisitedSlot;
    if (slot < 0) return;
    Cell* last = unvisited.back();
    unvisited[slot] = last;
    last->unvisitedSlot = slot;
    unvisited.pop_back();
    cell.unvisitedSlot = -1;
}

}  // namespace game
