#pragma once
// Small mazes for the maze tests: a bare cell template (walls and switched-off trap objects, no
// looks), a generator holding it, and readers for walls between neighbours.
#include <functional>
#include <string>

#include "EngineFixture.h"
#include "maze/CellScript.h"
#include "maze/MazeGenerator.h"
#include "platform/Platform.h"
#include "platform/render/SpriteRenderer.h"

namespace maze_testing {

using game::CellScript;
using game::MazeGenerator;
using platform::SceneObject;

inline platform::Template BareCellTemplate() {
    return platform::Template("BareCell", [](SceneObject& root) {
        auto& cell = root.AddComponent<CellScript>();
        root.AddComponent<platform::SpriteRenderer>();
        cell.wallL = SceneObject::Create("WallL", &root);
        cell.wallR = SceneObject::Create("WallR", &root);
        cell.wallU = SceneObject::Create("WallU", &root);
        cell.wallD = SceneObject::Create("WallD", &root);
        for (auto* slot : {&cell.TrapQuad, &cell.Saw, &cell.Spike}) {
            SceneObject& obj = SceneObject::Create("Trap", &root);
            obj.SetActive(false);
            *slot = obj;
        }
    });
}

class MazeTest : public testing_support::EngineTest {
protected:
    MazeGenerator& MakeGenerator(float cellSize = 2, int cellsPerCall = 3) {
        auto& g = SceneObject::Create("MazeGenerator").AddComponent<MazeGenerator>();
        g.cellTemplate = BareCellTemplate();
        g.cellSize = cellSize;
        g.CellsPerCall = cellsPerCall;
        g.MazeGenerationFinished.AddListener([this] { ++finishedCount; });
        return g;
    }

    /// Generates and steps frames until the maze is announced; the frame it ends is complete.
    void Build(MazeGenerator& g, int rows, int columns) {
        const int before = finishedCount;
        g.GenerateMaze(rows, columns);
        ASSERT_TRUE(engine.StepUntil([&] { return finishedCount > before; }, 100000))
            << "the maze was never finished";
    }

    static CellScript& At(MazeGenerator& g, int x, int y) {
        MazeGenerator::Cell* cell = g.CellAt(x, y);
        EXPECT_NE(cell, nullptr) << "no cell " << x << "," << y;
        return *cell->cScript;
    }

    /// Calls `f(a, b, horizontal)` for every pair of side-by-side cells: b right of a when
    /// `horizontal`, else b above a.
    static void ForEachPair(
        MazeGenerator& g, const std::function<void(CellScript&, CellScript&, bool horizontal)>& f) {
        for (int x = 1; x <= g.mazeColumns; ++x)
            for (int y = 1; y <= g.mazeRows; ++y) {
                if (x < g.mazeColumns) f(At(g, x, y), At(g, x + 1, y), true);
                if (y < g.mazeRows) f(At(g, x, y), At(g, x, y + 1), false);
            }
    }

    int finishedCount = 0;
};

}  // namespace maze_testing
