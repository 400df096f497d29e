// The game scene's level: its parts, their wiring and the zone's content.
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "content/LevelContent.h"
#include "content/RoundSetup.h"
#include "content/Scenes.h"
#include "maze/GridPrescan.h"
#include "maze/LoadingSlider.h"
#include "maze/MazeActivator.h"
#include "maze/MazeGenerator.h"
#include "maze/RedSquare.h"
#include "maze/RedSquareTimer.h"
#include "maze/Scaler.h"
#include "platform/pathfinding/AstarPath.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

using namespace platform;
using testing_support::EngineTest;

namespace {

// Runs the game scene's level from load to ready and checks the grid, the zone and the loading
// display on live objects; batch sizes and zone steps are tested as plain functions. Load sets the
// difficulty before the scene is built, then listens for the end of maze activation and notes its
// frame in readyFrame, which the tests step the engine to reach. The difficulty sits in the shared
// TheRoundSetup(), so TearDown puts it back for the next test. The grid test skips the scene and
// uses BuildLevel and StartLevel, adding its listeners between the two.
class GameSceneTest : public EngineTest {
protected:
    void TearDown() override { game::TheRoundSetup() = game::RoundSetup{}; }

    void Load(int difficulty) {
        game::TheRoundSetup().difficulty = difficulty;
        game::RegisterScenes();
        SceneManager::LoadSceneImmediately(game::kGameScene);
        activator = FindObjectOfType<game::MazeActivator>();
        ASSERT_TRUE(activator);
        // Cells are activated over several frames, so a listener added after the load but before
        // the first step still hears the finish.
        activator->MazeActivationFinished.AddListener([this] { readyFrame = Time::frameCount(); });
    }

    game::MazeActivator* activator = nullptr;
    // Frame counts are not negative, so -1 means that the maze is not ready yet.
    long readyFrame = -1;
};

using LevelContentTest = EngineTest;

// Wraps the steps in the smallest level content that ReadZoneSteps needs, with the same key path
// as the real file.
ContentFile WithSteps(nlohmann::json steps) {
    return ContentFile::FromJson("level", {{"zone", {{"steps", std::move(steps)}}}});
}

}  // namespace

TEST_F(GameSceneTest, GameScene_BuildsAndReadiesTheLevelAtDifficultyZero) {
    Load(0);
    SceneObject* camera = FindWithTag("MainCamera");
    ASSERT_TRUE(camera);
    auto* generator = FindObjectOfType<game::MazeGenerator>();
    auto* zone = FindObjectOfType<game::RedSquare>();
    auto* timer = FindObjectOfType<game::RedSquareTimer>();
    auto* loading = FindObjectOfType<game::LoadingSlider>();
    ASSERT_TRUE(generator && zone && timer && loading);
    EXPECT_EQ(activator->GetComponent<game::MazeGenerator>(), generator);
    EXPECT_EQ(activator->CellsAmount, 64);
    // One cell per call would take 64 frames, over the limit of 60, so the batch must be at least
    // 2. The next check rules out a remainder, which this whole-number division would hide.
    EXPECT_LE(64 / activator->CellsPerCall, 60);
    EXPECT_EQ(64 % activator->CellsPerCall, 0);
    EXPECT_LT(loading->slider->maxValue, 64);
    // Fetched while still active: Find would no longer return it once it is hidden, and the check
    // below needs the pointer.
    SceneObject* display = Find("Loading");
    ASSERT_TRUE(display);

    ASSERT_TRUE(engine.StepUntil([&] { return readyFrame >= 0; }, 600));
    EXPECT_EQ(generator->mazeRows, 8);
    EXPECT_EQ(activator->ActivatedCells, 64);
    auto* grid = pathfinding::AstarPath::active()->FirstGridGraph();
    ASSERT_TRUE(grid);
    // Eight cells a side with four nodes to a cell make 32, which agrees with a node size of a
    // quarter cell.
    EXPECT_EQ(grid->width(), 32);
    EXPECT_EQ(grid->depth(), 32);
    EXPECT_FLOAT_EQ(grid->nodeSize(), generator->cellSize / 4);
    EXPECT_EQ(grid->obstacleLayerMask, (1u << 8) | (1u << 14));
    EXPECT_FALSE(display->activeSelf());  // hidden once every cell was made
    EXPECT_GE(loading->loadedFrame, 0);
    // The zone starts with the level: no countdown at difficulty 0, straight to shrinking.
    EXPECT_EQ(zone->setupFrame, readyFrame);
    EXPECT_EQ(zone->StartingTime, 0);
    Step();
    // Sixteen is the whole maze, 8 cells of 2 units, so a single step must already have made the
    // zone smaller.
    EXPECT_LT(zone->transform().localScale().x, 16);
    EXPECT_EQ(timer->time, 0);
    // It ends on the centre room.
    EXPECT_EQ(zone->ShrinkToSize.back(),
              (Vec3{2 * generator->cellSize, 2 * generator->cellSize, 1}));
}

// Both cover the screen while the level loads: the bar must be drawn after the list's panel,
// else the panel hides it.
TEST_F(GameSceneTest, GameScene_LoadingBarShowsOverThePlayersList) {
    Load(8);
    // Counts the elements in the order they are visited, which is the drawing order: a higher
    // number is drawn later and so on top. A name that is not met stays at -1 and fails the checks
    // below.
    int order = 0, panel = -1, bar = -1;
    TheUiSystem().ForEachElement([&](SceneObject& o, const UiSpace&) {
        if (o.name == "Players") panel = order;
        if (o.name == "Loading Slider") bar = order;
        ++order;
    });
    ASSERT_GE(panel, 0);
    ASSERT_GE(bar, 0) << "the bar shows while the cells are made";
    EXPECT_GT(bar, panel);
}

TEST_F(GameSceneTest, GameScene_CountdownAtDifficultyOne) {
    Load(1);
    ASSERT_TRUE(engine.StepUntil([&] { return readyFrame >= 0; }, 900));
    auto* zone = FindObjectOfType<game::RedSquare>();
    // The full width of a 12-cell maze at 2 units a cell: during the countdown the zone has not
    // begun to shrink.
    EXPECT_EQ(zone->transform().localScale(), (Vec3{24, 24, 1}));
    Step();
    EXPECT_EQ(FindObjectOfType<game::RedSquareTimer>()->time, 59);
    // The label pads minutes and seconds to two digits each.
    EXPECT_EQ(FindObjectOfType<game::RedSquareTimer>()->Text->text, "00:59");
}

/// The level alone (no bots to rescan it): its grid is scanned ahead while the maze loads, and
/// holds the finished maze by the time it is ready, as a fresh scan would find it.
TEST_F(LevelContentTest, GridIsScannedAheadByTheTimeTheMazeIsOn) {
    game::Level level = game::BuildLevel(1);
    // The level stands alone here, so the test itself reports the player as loaded.
    level.activator->PlayerLoaded();
    bool ready = false;
    // Starts as true so that the test also fails if the end of generation is never announced.
    bool scannedAtFinish = true;
    level.generator->MazeGenerationFinished.AddListener(
        [&] { scannedAtFinish = level.prescan->current; });
    level.activator->MazeActivationFinished.AddListener([&] { ready = true; });
    game::StartLevel(level);
    ASSERT_TRUE(engine.StepUntil([&] { return ready; }, 900));
    // Not current when generation ends but current when activation ends: the scan has to finish
    // between the two events.
    EXPECT_FALSE(scannedAtFinish);
    EXPECT_TRUE(level.prescan->current);

    auto* grid = level.astar->FirstGridGraph();
    // The comparison grid takes its size, mask and collision diameter from the level's grid before
    // scanning, so a differing node can only come from what each scan found.
    pathfinding::GridGraph fresh;
    fresh.SetDimensions(grid->width(), grid->depth(), grid->nodeSize());
    fresh.obstacleLayerMask = grid->obstacleLayerMask;
    fresh.collisionDiameter = grid->collisionDiameter;
    fresh.Scan();
    // Shows that walls were found at all; two grids scanned over an empty scene would match as
    // well.
    EXPECT_LT(grid->WalkableCount(), grid->nodeCount());
    for (int y = 0; y < grid->depth(); ++y)
        for (int x = 0; x < grid->width(); ++x)
            ASSERT_EQ(grid->IsWalkable({x, y}), fresh.IsWalkable({x, y})) << x << ", " << y;
}

TEST(LevelContent, ActivationBatchIsTheLeastDivisorWithinTheFrames) {
    struct Case {
        int cells, maxFrames, batch;
    };
    // The batch is the smallest divisor of the cell count that fits the frames. 576 cells in 30
    // frames need at least 19.2 a call; 18 is too few, so 24 is next and takes 24 frames. Seven is
    // prime, so two frames force all 7 at once. No cells still gives 1, never a batch of zero.
    for (Case c : {Case{576, 30, 24}, Case{576, 60, 12}, Case{64, 30, 4}, Case{64, 100, 1},
                   Case{7, 2, 7}, Case{0, 30, 1}}) {
        SCOPED_TRACE(std::to_string(c.cells) + " cells in " + std::to_string(c.maxFrames));
        EXPECT_EQ(game::ActivationBatch(c.cells, c.maxFrames), c.batch);
    }
}

TEST(LevelContent, ZoneStepsForEveryDifficultyShrinkToTheCentreRoom) {
    const ContentFile level = ContentFile::Load("level");
    for (int d = 0; d <= 30; ++d) {
        const int side = game::Scaler::MazeSideFor(d);
        const game::ZoneSteps steps = game::ReadZoneSteps(level, side, 2);
        ASSERT_EQ(steps.timePerShrink.size(), steps.shrinkToSize.size());
        // The zone starts at the maze's full width, 2 units a cell; a step may keep the width but
        // not increase it.
        float previous = 2.f * side;
        for (const Vec3& s : steps.shrinkToSize) {
            EXPECT_LE(s.x, previous) << "difficulty " << d;
            previous = s.x;
        }
        EXPECT_EQ(steps.shrinkToSize.back(), (Vec3{4, 4, 1}));
    }
    // The entry of the largest side not above the maze's.
    const auto steps = WithSteps({{"8", {{"timePerShrink", {1}}, {"shrinkToCells", {2}}}},
                                  {"12", {{"timePerShrink", {3, 4}}, {"shrinkToCells", {6, 2}}}}});
    EXPECT_EQ(game::ReadZoneSteps(steps, 10, 2).timePerShrink, (std::vector<float>{1}));
    // Sides must be compared as numbers: as text "12" sorts before "8", and side 16 would then
    // pick the wrong entry.
    EXPECT_EQ(game::ReadZoneSteps(steps, 16, 2).timePerShrink, (std::vector<float>{3, 4}));
}

TEST(LevelContent, ZoneStepErrorsNameTheKey) {
    struct Case {
        nlohmann::json steps;
        const char* key;
    };
    // Each case breaks one rule for a maze of side 8. In order: lists of unequal length, a step
    // that grows from 4 to 6, a first step wider than the maze, a last step that is not 2 cells, a
    // negative time, no entry for a side of 8 or less, and a key that is not a number.
    const Case cases[] = {
        {{{"8", {{"timePerShrink", {1, 2}}, {"shrinkToCells", {2}}}}}, "zone/steps/8"},
        {{{"8", {{"timePerShrink", {1, 2}}, {"shrinkToCells", {4, 6}}}}},
         "zone/steps/8/shrinkToCells/1"},
        {{{"8", {{"timePerShrink", {1}}, {"shrinkToCells", {10}}}}},
         "zone/steps/8/shrinkToCells/0"},
        {{{"8", {{"timePerShrink", {1}}, {"shrinkToCells", {4}}}}}, "zone/steps/8/shrinkToCells"},
        {{{"8", {{"timePerShrink", {-1}}, {"shrinkToCells", {2}}}}},
         "zone/steps/8/timePerShrink/0"},
        {{{"12", {{"timePerShrink", {1}}, {"shrinkToCells", {2}}}}}, "zone/steps"},
        {{{"big", {{"timePerShrink", {1}}, {"shrinkToCells", {2}}}}}, "zone/steps/big"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps.dump());
        try {
            game::ReadZoneSteps(WithSteps(c.steps), 8, 2);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            // The quotes make the match exact: without them "zone/steps/8" would also be found
            // inside a longer key such as "zone/steps/8/shrinkToCells".
            EXPECT_NE(std::string(e.what()).find(std::string("'") + c.key + "'"), std::string::npos)
                << e.what();
        }
    }
}
