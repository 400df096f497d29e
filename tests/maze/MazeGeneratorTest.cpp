// The maze generator: grid size and placement, the centre room, the carve's tree, frame pacing,
// and generating again.
#include <map>
#include <queue>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "MazeFixture.h"

using namespace platform;
using game::CellScript;
using game::MazeGenerator;
using maze_testing::MazeTest;

namespace {

struct SizeCase {
    int rows, columns;
    int wantRows, wantColumns;
};

constexpr SizeCase kSizes[] = {
    {5, 7, 4, 6},  {3, 3, 4, 4}, {0, 0, 4, 4}, {-1, -6, 4, 4},
    {-3, 9, 4, 8}, {6, 4, 6, 4}, {1, 2, 4, 4}, {10, 12, 10, 12},
};

/// The room's cells in `centreCells` order and the two walls of each that face outwards.
struct RoomCell {
    int dx, dy;  ///< offset from (columns / 2, rows / 2)
    bool CellScript::*outerA;
    bool CellScript::*outerB;
};
constexpr RoomCell kRoom[] = {
    {0, 1, &CellScript::up, &CellScript::left},
    {1, 1, &CellScript::up, &CellScript::right},
    {0, 0, &CellScript::down, &CellScript::left},
    {1, 0, &CellScript::down, &CellScript::right},
};

}  // namespace

TEST_F(MazeTest, MazeGenerator_NormalisesRequestedSize) {
    auto& g = MakeGenerator();
    for (const SizeCase& c : kSizes) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
        Build(g, c.rows, c.columns);
        EXPECT_EQ(g.mazeRows, c.wantRows);
        EXPECT_EQ(g.mazeColumns, c.wantColumns);
        EXPECT_EQ(g.allCells.size(), static_cast<size_t>(c.wantRows * c.wantColumns));
        EXPECT_NE(g.CellAt(c.wantColumns, c.wantRows), nullptr);
        EXPECT_EQ(g.CellAt(c.wantColumns + 1, 1), nullptr);
        EXPECT_EQ(g.CellAt(1, c.wantRows + 1), nullptr);
    }
}

TEST_F(MazeTest, MazeGenerator_PlacesCellsCentredOnTheOrigin) {
    struct Case {
        int rows, columns;
        float cellSize;
        int x, y;
        Vec2 centre;
    };
    const Case cases[] = {
        {4, 4, 2, 1, 1, {-3, -3}}, {4, 4, 2, 4, 4, {3, 3}},        {4, 6, 2, 1, 1, {-5, -3}},
        {4, 6, 2, 6, 2, {5, -1}},  {4, 4, 1, 2, 3, {-0.5f, 0.5f}}, {8, 4, 3, 4, 8, {4.5f, 10.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.x) + "," + std::to_string(c.y));
        auto& g = MakeGenerator(c.cellSize);
        Build(g, c.rows, c.columns);
        Vec3 p = g.CellAt(c.x, c.y)->cellObject->transform().position();
        EXPECT_FLOAT_EQ(p.x, c.centre.x);
        EXPECT_FLOAT_EQ(p.y, c.centre.y);
        EXPECT_FLOAT_EQ(p.z, 0);
        EXPECT_EQ(g.CellAt(c.x, c.y)->cellObject->parent(), g.mazeParent.get());
        Destroy(g.sceneObject());
    }
}

TEST_F(MazeTest, MazeGenerator_RoomCellsOfASmallMaze) {
    auto& g = MakeGenerator(2);
    Build(g, 4, 4);
    const std::pair<int, int> keys[] = {{2, 3}, {3, 3}, {2, 2}, {3, 2}};
    const Vec2 centres[] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(g.centreCells[i], nullptr);
        EXPECT_EQ(g.centreCells[i]->gridPos, Vec2(keys[i].first, keys[i].second)) << i;
        Vec3 p = g.centreCells[i]->cellObject->transform().position();
        EXPECT_FLOAT_EQ(p.x, centres[i].x) << i;
        EXPECT_FLOAT_EQ(p.y, centres[i].y) << i;
    }
    EXPECT_EQ(g.mazeParent->name, "Maze");
    EXPECT_EQ(g.mazeParent->transform().position(), Vec3(0, 0, 0));
}

TEST_F(MazeTest, MazeGenerator_RoomHasOneDoorwayOnItsStartCell) {
    auto& g = MakeGenerator();
    std::set<int> startsSeen;
    for (int seed = 1; seed <= 24; ++seed) {
        Random::InitState(seed);
        const int rows = seed % 2 ? 6 : 8, columns = seed % 3 ? 8 : 6;
        Build(g, rows, columns);
        const int c = columns / 2, r = rows / 2;
        int doorways = 0;
        for (int i = 0; i < 4; ++i) {
            CellScript& cell = At(g, c + kRoom[i].dx, r + kRoom[i].dy);
            // The walls between room cells are all down.
            EXPECT_FALSE(kRoom[i].dx == 0 ? cell.right : cell.left) << "seed " << seed;
            EXPECT_FALSE(kRoom[i].dy == 1 ? cell.down : cell.up) << "seed " << seed;
            const int open = !(cell.*kRoom[i].outerA) + !(cell.*kRoom[i].outerB);
            if (g.centreCells[i] == g.startCell) {
                EXPECT_EQ(open, 1) << "start cell, seed " << seed;
                startsSeen.insert(i);
            } else {
                EXPECT_EQ(open, 0) << "room cell " << i << ", seed " << seed;
            }
            doorways += open;
        }
        EXPECT_EQ(doorways, 1) << "seed " << seed;
    }
    EXPECT_EQ(startsSeen.size(), 4u) << "every room cell can be the start";
}

TEST_F(MazeTest, MazeGenerator_CarvesATreeAndKeepsTheBorder) {
    struct Case {
        int rows, columns;
        uint64_t seed;
    };
    const Case cases[] = {{4, 4, 1}, {4, 4, 2}, {6, 10, 3}, {12, 12, 4}, {24, 24, 5}, {10, 4, 6}};
    auto& g = MakeGenerator();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
        Random::InitState(c.seed);
        Build(g, c.rows, c.columns);
        for (int x = 1; x <= c.columns; ++x) {
            EXPECT_TRUE(At(g, x, 1).down) << x;
            EXPECT_TRUE(At(g, x, c.rows).up) << x;
        }
        for (int y = 1; y <= c.rows; ++y) {
            EXPECT_TRUE(At(g, 1, y).left) << y;
            EXPECT_TRUE(At(g, c.columns, y).right) << y;
        }
        // Open pairs: one per forward step of the carve, plus the room's four.
        int open = 0;
        std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> links;
        for (int x = 1; x <= c.columns; ++x)
            for (int y = 1; y <= c.rows; ++y) {
                if (x < c.columns && !At(g, x, y).right) {
                    ++open;
                    links[{x, y}].push_back({x + 1, y});
                    links[{x + 1, y}].push_back({x, y});
                }
                if (y < c.rows && !At(g, x, y).up) {
                    ++open;
                    links[{x, y}].push_back({x, y + 1});
                    links[{x, y + 1}].push_back({x, y});
                }
            }
        EXPECT_EQ(open, c.rows * c.columns - 4 + 4);
        // Every cell is reached from the room: with that many open pairs, a tree.
        std::set<std::pair<int, int>> seen{{c.columns / 2, c.rows / 2}};
        std::queue<std::pair<int, int>> todo;
        todo.push({c.columns / 2, c.rows / 2});
        while (!todo.empty()) {
            auto at = todo.front();
            todo.pop();
            for (auto next : links[at])
                if (seen.insert(next).second) todo.push(next);
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.rows * c.columns));
        EXPECT_GE(g.carveSteps, c.rows * c.columns - 4);
    }
}

namespace {

/// The carve as its rules read, on plain flags: the room, the start drawn from its four cells,
/// then a depth-first search that lists neighbours left, right, up, down and draws among them.
/// Returns "UDLR" flags per cell, column by column from the bottom row.
std::string ReferenceCarve(int rows, int columns) {
    struct Flags {
        bool up = true, down = true, left = true, right = true, visited = false;
    };
    std::vector<std::vector<Flags>> g(columns + 2, std::vector<Flags>(rows + 2));
    auto open = [&](int x, int y, int nx, int ny) {
        if (nx < x)
            g[nx][ny].right = g[x][y].left = false;
        else if (nx > x)
            g[nx][ny].left = g[x][y].right = false;
        else if (ny > y)
            g[nx][ny].down = g[x][y].up = false;
        else
            g[nx][ny].up = g[x][y].down = false;
    };
    const int c = columns / 2, r = rows / 2;
    const std::pair<int, int> room[] = {{c, r + 1}, {c + 1, r + 1}, {c, r}, {c + 1, r}};
    open(c, r + 1, c + 1, r + 1);
    open(c, r, c + 1, r);
    open(c, r, c, r + 1);
    open(c + 1, r, c + 1, r + 1);
    for (auto [x, y] : room) g[x][y].visited = true;
    int unvisited = rows * columns - 4;
    auto [x, y] = room[Random::Range(0, 4)];
    std::vector<std::pair<int, int>> stack;
    while (unvisited > 0) {
        std::vector<std::pair<int, int>> n;
        for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 1 && nx <= columns && ny >= 1 && ny <= rows && !g[nx][ny].visited)
                n.push_back({nx, ny});
        }
        if (!n.empty()) {
            auto [nx, ny] = n[Random::Range(0, static_cast<int>(n.size()))];
            stack.push_back({x, y});
            open(x, y, nx, ny);
            g[nx][ny].visited = true;
            --unvisited;
            x = nx;
            y = ny;
        } else if (!stack.empty()) {
            std::tie(x, y) = stack.back();
            stack.pop_back();
        }
    }
    std::string out;
    for (int cx = 1; cx <= columns; ++cx)
        for (int cy = 1; cy <= rows; ++cy) {
            const Flags& f = g[cx][cy];
            out += std::string{f.up ? 'U' : '.', f.down ? 'D' : '.', f.left ? 'L' : '.',
                               f.right ? 'R' : '.', ' '};
        }
    return out;
}

}  // namespace

TEST_F(MazeTest, MazeGenerator_CarveFollowsItsRulesDrawForDraw) {
    struct Case {
        int rows, columns;
        uint64_t seed;
    };
    const Case cases[] = {{4, 4, 1}, {4, 4, 2}, {4, 4, 3}, {6, 8, 4}, {8, 6, 5}, {12, 12, 6}};
    auto& g = MakeGenerator();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns) + ", seed " +
                     std::to_string(c.seed));
        Random::InitState(c.seed);
        const std::string want = ReferenceCarve(c.rows, c.columns);
        Random::InitState(c.seed);
        Build(g, c.rows, c.columns);
        std::string got;
        for (int x = 1; x <= c.columns; ++x)
            for (int y = 1; y <= c.rows; ++y) {
                CellScript& s = At(g, x, y);
                got += std::string{s.up ? 'U' : '.', s.down ? 'D' : '.', s.left ? 'L' : '.',
                                   s.right ? 'R' : '.', ' '};
            }
        EXPECT_EQ(got, want);
    }
}

TEST_F(MazeTest, MazeGenerator_WallObjectsAndFlagsAgreeOnBothSides) {
    auto& g = MakeGenerator();
    Random::InitState(77);
    Build(g, 12, 12);
    Step();  // destroyed walls are gone once their frame has ended
    ForEachPair(g, [](CellScript& a, CellScript& b, bool horizontal) {
        const bool aSide = horizontal ? a.right : a.up;
        const bool bSide = horizontal ? b.left : b.down;
        const bool aWall = (horizontal ? a.wallR : a.wallU).get() != nullptr;
        const bool bWall = (horizontal ? b.wallL : b.wallD).get() != nullptr;
        EXPECT_EQ(aSide, bSide) << a.sceneObject().name << " / " << b.sceneObject().name;
        EXPECT_EQ(aWall, aSide) << a.sceneObject().name;
        EXPECT_EQ(bWall, bSide) << b.sceneObject().name;
    });
}

TEST_F(MazeTest, MazeGenerator_NamesCellsWithWholeNumbers) {
    auto& g = MakeGenerator(0.5f);
    Build(g, 12, 4);
    const std::pair<std::pair<int, int>, const char*> names[] = {
        {{1, 1}, "Cell - X:1 Y:1"}, {{3, 12}, "Cell - X:3 Y:12"}, {{4, 10}, "Cell - X:4 Y:10"}};
    for (auto& [key, name] : names)
        EXPECT_EQ(g.CellAt(key.first, key.second)->cellObject->name, name);
    // Children of the maze's parent, in creation order: column by column from the bottom row.
    const auto& children = g.mazeParent->children();
    ASSERT_EQ(children.size(), 48u);
    EXPECT_EQ(children[0]->name, "Cell - X:1 Y:1");
    EXPECT_EQ(children[11]->name, "Cell - X:1 Y:12");
    EXPECT_EQ(children[12]->name, "Cell - X:2 Y:1");
}

TEST_F(MazeTest, MazeGenerator_ActivatedCellsOnlyGrow) {
    auto& g = MakeGenerator();
    g.ActivatedCells = 5;  // a scene may start it anywhere
    Build(g, 4, 6);
    EXPECT_EQ(g.ActivatedCells, 5 + 24);
    Build(g, 3, 3);
    EXPECT_EQ(g.ActivatedCells, 5 + 24 + 16);
}

TEST_F(MazeTest, MazeGenerator_LayoutPausesByRowWithinEachColumn) {
    struct Case {
        int rows, columns, perCall;
        /// ActivatedCells when GenerateMaze returns, then after each frame until the carve starts.
        std::vector<int> cells;
    };
    const Case cases[] = {
        // Each column pauses after row 3; its fourth row comes in the next frame.
        {4, 4, 3, {3, 7, 11, 15, 16}},
        // A pause on a column's last row: the next column starts in the next frame, and the
        // room and the carve wait a frame after the last cell.
        {4, 4, 2, {2, 4, 6, 8, 10, 12, 14, 16, 16}},
        {6, 4, 4, {4, 10, 16, 22, 24}},
        {4, 4, 5, {16}},  // a pace above the row count never pauses
        {4, 4, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, pace " + std::to_string(c.perCall));
        auto& g = MakeGenerator(2, c.perCall);
        g.GenerateMaze(c.rows, c.columns);
        std::vector<int> seen{g.ActivatedCells};
        for (int frame = 0; g.carveSteps == 0 && frame < 100; ++frame) {
            Step();
            seen.push_back(g.ActivatedCells);
        }
        EXPECT_EQ(seen, c.cells);
        EXPECT_EQ(g.layoutFrames, c.columns * (c.rows / c.perCall));
        Destroy(g.sceneObject());
    }
}

TEST_F(MazeTest, MazeGenerator_LayoutFramesOfALargeMaze) {
    auto& g = MakeGenerator(2, 3);
    Build(g, 24, 24);
    EXPECT_EQ(g.layoutFrames, 192);  // 8 pauses per column of 24
}

TEST_F(MazeTest, MazeGenerator_CarveTakesTenStepsPerFrame) {
    auto& g = MakeGenerator(2, 100);  // no layout pauses: the carve starts at once
    Random::InitState(3);
    const int before = finishedCount;
    g.GenerateMaze(12, 12);
    std::vector<int> perFrame{g.carveSteps};
    int framesFinishedIn = 0;
    while (finishedCount == before) {
        const int steps = g.carveSteps;
        Step();
        ++framesFinishedIn;
        perFrame.push_back(g.carveSteps - steps);
        ASSERT_LT(framesFinishedIn, 1000);
    }
    // Every frame but the last does exactly ten steps (forward or back).
    for (size_t i = 0; i + 1 < perFrame.size(); ++i) EXPECT_EQ(perFrame[i], 10) << "frame " << i;
    EXPECT_LE(perFrame.back(), 10);
    EXPECT_EQ(g.carveFrames, g.carveSteps / 10);
    EXPECT_EQ(g.carveFrames, framesFinishedIn);
    EXPECT_LE(g.carveSteps, 2 * (144 - 4));
    EXPECT_EQ(finishedCount, before + 1);
}

TEST_F(MazeTest, MazeGenerator_EveryCellSettlesOnceWhenTheMazeIsFinished) {
    auto& g = MakeGenerator();
    std::map<const CellScript*, int> starts;
    g.MazeGenerationFinished.AddListener([&] {
        for (auto& [key, cell] : g.allCells) {
            CellScript* s = cell.cScript.get();
            s->CellStart.AddListener([&starts, s] { ++starts[s]; });
        }
    });
    g.GenerateMaze(8, 8);
    // Until the maze is finished no cell has settled.
    engine.StepUntil([&] { return finishedCount > 0 || !starts.empty(); }, 10000);
    EXPECT_EQ(finishedCount, 1);
    EXPECT_EQ(starts.size(), 64u);
    for (auto& [cell, n] : starts) EXPECT_EQ(n, 1) << cell->sceneObject().name;
    Step();
    for (auto& [key, cell] : g.allCells) {
        CellScript& s = *cell.cScript;
        SCOPED_TRACE(s.sceneObject().name);
        const bool shows = s.hasTrap && s.Trap != CellScript::TrapType::None;
        EXPECT_EQ(bool(s.TrapQuad), shows);
        if (shows) { EXPECT_TRUE(s.TrapQuad->activeSelf()); }
    }
}

TEST_F(MazeTest, MazeGenerator_SameSeedSameMazeWhenGeneratedAgain) {
    auto& g = MakeGenerator();
    auto snapshot = [&] {
        std::string walls;
        for (int x = 1; x <= g.mazeColumns; ++x)
            for (int y = 1; y <= g.mazeRows; ++y) {
                CellScript& c = At(g, x, y);
                walls += std::string{c.up ? 'U' : '.', c.down ? 'D' : '.', c.left ? 'L' : '.',
                                     c.right ? 'R' : '.'} +
                         std::to_string(static_cast<int>(c.Trap)) + " ";
            }
        return walls;
    };
    Random::InitState(42);
    Build(g, 10, 10);
    Ref<SceneObject> firstParent = g.mazeParent;
    const std::string first = snapshot();
    Random::InitState(42);
    Build(g, 10, 10);
    EXPECT_EQ(snapshot(), first) << "the second maze started from what the first left behind";
    EXPECT_EQ(g.allCells.size(), 100u);
    EXPECT_FALSE(firstParent) << "the first maze is destroyed";
    EXPECT_EQ(FindObjectsOfType<CellScript>().size(), 100u);
}

TEST_F(MazeTest, MazeGenerator_GeneratingDuringAGenerationStopsTheOldOne) {
    // Frames to run into the first generation of 8 x 8: at pace 1 its layout takes 64 frames,
    // and its carve of at least 60 steps at least 6 more.
    for (int interruptAfter : {0, 3, 64, 66}) {
        SCOPED_TRACE("interrupted after " + std::to_string(interruptAfter) + " frames");
        auto& g = MakeGenerator(2, 1);
        finishedCount = 0;
        Random::InitState(8);
        g.GenerateMaze(8, 8);
        Step(interruptAfter);
        ASSERT_EQ(finishedCount, 0);
        Ref<SceneObject> oldParent = g.mazeParent;
        Random::InitState(9);
        Build(g, 6, 6);
        Step(40);  // anything left of the first generation would have finished by now
        EXPECT_EQ(finishedCount, 1);
        EXPECT_FALSE(oldParent);
        EXPECT_EQ(g.allCells.size(), 36u);
        EXPECT_EQ(g.mazeParent->children().size(), 36u);
        int open = 0;
        ForEachPair(g, [&](CellScript& a, CellScript&, bool horizontal) {
            open += horizontal ? !a.right : !a.up;
        });
        EXPECT_EQ(open, 36);
        Destroy(*g.mazeParent);
        Destroy(g.sceneObject());
    }
}

TEST_F(MazeTest, MazeGenerator_GeneratingFromTheFinishedEventBuildsTheNextMaze) {
    auto& g = MakeGenerator(2, 100);
    bool again = true;
    Ref<SceneObject> firstParent;
    g.MazeGenerationFinished.AddListener([&] {
        if (!again) return;
        again = false;
        firstParent = g.mazeParent;
        g.GenerateMaze(6, 4);
    });
    g.GenerateMaze(4, 4);
    ASSERT_TRUE(engine.StepUntil([&] { return finishedCount == 2; }, 1000));
    Step();
    EXPECT_FALSE(firstParent);
    EXPECT_EQ(g.mazeRows, 6);
    EXPECT_EQ(g.allCells.size(), 24u);
    EXPECT_EQ(FindObjectsOfType<CellScript>().size(), 24u);
    int open = 0;
    ForEachPair(g, [&](CellScript& a, CellScript&, bool horizontal) {
        open += horizontal ? !a.right : !a.up;
    });
    EXPECT_EQ(open, 24);
}

TEST_F(MazeTest, MazeGenerator_SelfBuildGeneratesAtCreation) {
    Template tpl("SelfBuilding", [](SceneObject& root) {
        auto& g = root.AddComponent<MazeGenerator>();
        g.cellTemplate = maze_testing::BareCellTemplate();
        g.SelfBuild = true;
        g.mazeRows = 5;
        g.mazeColumns = 4;
        g.CellsPerCall = 100;
    });
    auto& g = *Instantiate(tpl).GetComponent<MazeGenerator>();
    EXPECT_EQ(g.ActivatedCells, 16);
    EXPECT_EQ(g.mazeRows, 4);
}

TEST_F(MazeTest, MazeGenerator_SwitchesOffCellSpritesWhenAsked) {
    for (bool disable : {false, true}) {
        auto& g = MakeGenerator();
        g.disableCellSprite = disable;
        Build(g, 4, 4);
        for (auto& [key, cell] : g.allCells)
            EXPECT_EQ(cell.cellObject->GetComponent<SpriteRenderer>()->enabled(), !disable);
        Destroy(g.sceneObject());
    }
}

TEST_F(MazeTest, MazeGenerator_DeleteMazeDestroysEveryCell) {
    auto& g = MakeGenerator();
    Build(g, 4, 4);
    Ref<CellScript> cell = g.CellAt(1, 1)->cScript;
    g.DeleteMaze();
    Step();
    EXPECT_FALSE(g.mazeParent);
    EXPECT_FALSE(cell);
}

TEST(MazeGenerator, IsOddCountsNegativeOddNumbers) {
    const std::pair<int, bool> cases[] = {{0, false},  {1, true},  {2, false}, {-1, true},
                                          {-2, false}, {-7, true}, {13, true}};
    for (auto [v, odd] : cases) EXPECT_EQ(MazeGenerator::IsOdd(v), odd) << v;
}
