// Sizing a level for a difficulty: maze, path-finding grid, zone and countdown, then generation.
#include <string>

#include "MazeFixture.h"
#include "maze/RedSquare.h"
#include "maze/Scaler.h"
#include "platform/pathfinding/AstarPath.h"

using namespace platform;
using game::RedSquare;
using game::Scaler;
namespace pf = platform::pathfinding;

namespace {

/// A graph of another kind than a grid.
struct OtherGraph : pf::NavGraph {
    void Scan() override {}
    void UpdateGraphs(const Bounds&) override {}
};

class ScalerTest : public maze_testing::MazeTest {
public:
    // Other gives an AstarPath whose one graph is no grid, NoInstance gives no AstarPath at all.
    // Both leave the grid pointer null.
    enum class Graph { Grid, Other, NoInstance };

    void MakeLevel(Graph graph = Graph::Grid) {
        generator = &MakeGenerator(2);
        scaler = &generator->sceneObject().AddComponent<Scaler>();
        scaler->_mazeGenerator = *generator;
        zone = &SceneObject::Create("RedSquare").AddComponent<RedSquare>();
        // The zone is created before this return because ExpectOnlyCountsChanged reads it in every
        // variant.
        if (graph == Graph::NoInstance) return;
        auto& astar = SceneObject::Create("A*").AddComponent<pf::AstarPath>();
        if (graph == Graph::Grid)
            grid = &astar.AddGraph<pf::GridGraph>();
        else
            astar.AddGraph<OtherGraph>();
    }

protected:
    /// Nothing past the maze's counts changed: grid, zone, countdown, no generation.
    void ExpectOnlyCountsChanged() {
        // A frame passes first, so that work put off until the next update would show up too.
        Step();
        if (grid) {
            EXPECT_EQ(grid->width(), 1);
        }
        EXPECT_EQ(zone->transform().localScale(), Vec3::One());
        // 60 is the untouched value, but also what difficulty 1 would give. The check can tell a
        // skipped countdown only for other difficulties, such as the 2 and -1 used below.
        EXPECT_EQ(zone->StartingTime, 60);
        EXPECT_FALSE(generator->mazeParent);
        EXPECT_EQ(generator->ActivatedCells, 0);
    }

    game::MazeGenerator* generator = nullptr;
    Scaler* scaler = nullptr;
    RedSquare* zone = nullptr;
    pf::GridGraph* grid = nullptr;
};

}  // namespace

struct SizeCase {
    int difficulty, side;
};
class ScalerSizeTest : public ScalerTest, public ::testing::WithParamInterface<SizeCase> {};

// The side grows by 4 cells per difficulty from 8, and each cell takes 4 x 4 nodes. Difficulty 1
// gives 12 cells a side, 48 nodes of 0.5 and so 24 units, which is also the zone's scale; the
// countdown is 60. Difficulty 0 has a countdown of 0.
TEST_P(ScalerSizeTest, Scaler_SizesMazeGridZoneAndCountdown) {
    const SizeCase c = GetParam();
    MakeLevel();
    scaler->MakeLevelOfDifficulty(c.difficulty);
    EXPECT_EQ(generator->mazeRows, c.side);
    EXPECT_EQ(generator->mazeColumns, c.side);
    EXPECT_EQ(grid->width(), 4 * c.side);
    EXPECT_EQ(grid->depth(), 4 * c.side);
    EXPECT_FLOAT_EQ(grid->nodeSize(), 0.5f);  // a quarter of a 2-unit cell
    EXPECT_EQ(zone->transform().localScale(), (Vec3{2.f * c.side, 2.f * c.side, 1}));
    EXPECT_FLOAT_EQ(zone->StartingTime, 60.f * c.difficulty);
    // Generation has started, and builds the maze of that size.
    ASSERT_TRUE(generator->mazeParent);
    // Generation is spread over frames, so the cells are counted only once it has reported its
    // end; the limit keeps a stuck one from hanging the test.
    ASSERT_TRUE(engine.StepUntil([&] { return finishedCount > 0; }, 10000));
    EXPECT_EQ(generator->allCells.size(), static_cast<size_t>(c.side * c.side));
    EXPECT_EQ(Scaler::MazeSideFor(c.difficulty), c.side);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, ScalerSizeTest,
                         ::testing::Values(SizeCase{0, 8}, SizeCase{1, 12}, SizeCase{4, 24}));

class ScalerNoGridTest : public ScalerTest,
                         public ::testing::WithParamInterface<ScalerTest::Graph> {};

TEST_P(ScalerNoGridTest, Scaler_StopsAfterTheCountsWithoutAGridGraph) {
    MakeLevel(GetParam());
    // The capture must exist before the call, or the error logged during it would be missed.
    LogCapture logs;
    scaler->MakeLevelOfDifficulty(2);
    EXPECT_EQ(generator->mazeRows, 16);  // step 1 has happened
    EXPECT_EQ(generator->mazeColumns, 16);
    EXPECT_EQ(logs.Count(LogLevel::Error, "Scaler"), 1);
    ExpectOnlyCountsChanged();
}

INSTANTIATE_TEST_SUITE_P(Graphs, ScalerNoGridTest,
                         ::testing::Values(ScalerTest::Graph::Other,
                                           ScalerTest::Graph::NoInstance));

TEST_F(ScalerTest, Scaler_RefusesANegativeDifficultyBeforeAnyChange) {
    MakeLevel();
    // No difficulty from 0 up gives a side of 6, and 8 + 4 x -1 would be 4, so counts still at 6
    // show that the refusal came before they were written.
    generator->mazeRows = generator->mazeColumns = 6;
    LogCapture logs;
    scaler->MakeLevelOfDifficulty(-1);
    EXPECT_EQ(logs.Count(LogLevel::Error, "negative"), 1);
    EXPECT_EQ(generator->mazeRows, 6);
    EXPECT_EQ(generator->mazeColumns, 6);
    ExpectOnlyCountsChanged();
}
