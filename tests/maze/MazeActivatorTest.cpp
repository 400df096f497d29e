// Switching the maze's cells on batch by batch, and announcing the level once players loaded.
#include <string>

#include "MazeFixture.h"
#include "maze/MazeActivator.h"

using namespace platform;
using game::MazeActivator;

namespace {

class MazeActivatorTest : public maze_testing::MazeTest {
protected:
    /// A finished 4 x 4 maze (16 cells) with an activator beside its generator.
    void MakeMaze() {
        generator = &MakeGenerator();
        activator = &generator->sceneObject().AddComponent<MazeActivator>();
        activator->MazeActivationFinished.AddListener([this] {
            ++fired;
            firedFrame = Time::frameCount();
        });
        Build(*generator, 4, 4);
    }

    game::MazeGenerator* generator = nullptr;
    MazeActivator* activator = nullptr;
    int fired = 0;
    long firedFrame = -1;
};

}  // namespace

TEST_F(MazeActivatorTest, MazeActivator_FiresOnceActivatedAndLoaded) {
    // When PlayerLoaded arrives, in frames after ActivateMaze (-1: before it; -2: never).
    struct Case {
        int loadedAt;
        long firedAfter;  ///< frames after ActivateMaze; -1 never
    };
    // 16 cells, 4 a frame: batches in frames 0..3, the test after the last batch in frame 4.
    for (Case c : {Case{-1, 4}, Case{2, 4}, Case{4, 5}, Case{9, 10}, Case{-2, -1}}) {
        SCOPED_TRACE("loaded at " + std::to_string(c.loadedAt));
        fired = 0;
        MakeMaze();
        activator->CellsAmount = 16;
        activator->CellsPerCall = 4;
        if (c.loadedAt == -1) activator->PlayerLoaded();
        const long start = Time::frameCount();
        activator->ActivateMaze();
        EXPECT_EQ(activator->ActivatedCells, 4);  // the first batch runs at once
        for (int f = 1; f <= 12; ++f) {
            if (f - 1 == c.loadedAt) activator->PlayerLoaded();
            Step();
        }
        EXPECT_EQ(activator->ActivatedCells, 16);
        if (c.firedAfter < 0) {
            EXPECT_EQ(fired, 0);
            EXPECT_FALSE(activator->Done);
        } else {
            EXPECT_EQ(fired, 1);
            EXPECT_EQ(firedFrame - start, c.firedAfter);
            EXPECT_EQ(activator->finishedFrame, firedFrame);
        }
        Destroy(generator->sceneObject());
        Step();
    }
}

TEST_F(MazeActivatorTest, MazeActivator_SwitchesCellsOnInCreationOrder) {
    MakeMaze();
    for (auto& child : generator->mazeParent->children()) child->SetActive(false);
    activator->CellsAmount = 16;
    activator->CellsPerCall = 5;  // the remainder of one is not switched on
    activator->ActivateMaze();
    Step(5);
    const auto& cells = generator->mazeParent->children();
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i]->activeSelf(), i < 15) << cells[i]->name;
    EXPECT_EQ(cells[0]->name, "Cell - X:1 Y:1");
    EXPECT_EQ(activator->ActivatedCells, 15);
}

TEST_F(MazeActivatorTest, MazeActivator_BatchSizesOutsideTheirRange) {
    struct Case {
        int amount, perCall, activated, framesToFinish;
    };
    // Above the cell count: stops at the last child and still finishes. Below 1: one a frame.
    for (Case c : {Case{900, 4, 16, 5}, Case{17, 1, 16, 17}, Case{3, 0, 3, 3}, Case{3, -2, 3, 3}}) {
        SCOPED_TRACE("amount " + std::to_string(c.amount) + ", per call " +
                     std::to_string(c.perCall));
        fired = 0;
        MakeMaze();
        activator->CellsAmount = c.amount;
        activator->CellsPerCall = c.perCall;
        activator->PlayerLoaded();
        activator->ActivateMaze();
        Step(c.framesToFinish - 1);
        EXPECT_EQ(fired, 0);
        Step();
        EXPECT_EQ(fired, 1);
        EXPECT_EQ(activator->ActivatedCells, c.activated);
        Destroy(generator->sceneObject());
        Step();
    }
}

TEST_F(MazeActivatorTest, MazeActivator_WithoutAMazeLogsAndReturns) {
    generator = &MakeGenerator();
    activator = &generator->sceneObject().AddComponent<MazeActivator>();
    activator->PlayerLoaded();
    LogCapture logs;
    activator->ActivateMaze();
    Step(3);
    EXPECT_EQ(logs.Count(LogLevel::Error, "no maze"), 1);
    EXPECT_EQ(activator->ActivatedCells, 0);
    EXPECT_FALSE(activator->maze);
}
