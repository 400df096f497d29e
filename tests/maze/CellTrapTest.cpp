// The wall decoration: carried to the first standing wall, kept in about one cell in ten.
#include <string>

#include "EngineFixture.h"
#include "maze/CellScript.h"
#include "maze/CellTrap.h"

using namespace platform;
using game::CellScript;
using game::CellTrap;
using testing_support::EngineTest;

namespace {

template <class Pred>
uint64_t SeedWithFirstDraw(Pred want) {
    for (uint64_t seed = 1;; ++seed) {
        Random::InitState(seed);
        if (want(Random::Value())) return seed;
    }
}

class CellTrapTest : public EngineTest {
protected:
    CellTrap& MakeDecoration(bool up, bool right, bool down, bool left) {
        SceneObject& root = SceneObject::Create("Cell");
        auto& cell = root.AddComponent<CellScript>();
        cell.up = up;
        cell.right = right;
        cell.down = down;
        cell.left = left;
        SceneObject& obj = SceneObject::Create("Decoration", &root);
        for (const char* name : {"A", "B"}) SceneObject::Create(name, &obj).SetActive(false);
        auto& trap = obj.AddComponent<CellTrap>();
        trap.cell = cell;
        return trap;
    }
};

}  // namespace

TEST_F(CellTrapTest, CellTrap_TurnsToTheFirstStandingWall) {
    struct Case {
        bool up, right, down, left;
        bool on;
        float rotation;
    };
    const Case cases[] = {
        {true, true, true, true, true, 0},  // left first: designed there
        {false, false, false, true, true, 0},
        {true, true, true, false, true, 270},  // then up
        {true, false, false, false, true, 270},
        {false, true, true, false, true, 180},  // right comes before down
        {false, true, false, false, true, 180},
        {false, false, true, false, true, 90},
        {false, false, false, false, false, 0},  // no wall to hang on
    };
    const uint64_t keep = SeedWithFirstDraw([](float r) { return r >= 0.9f; });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.up ? "U" : "-") + (c.right ? "R" : "-") + (c.down ? "D" : "-") +
                     (c.left ? "L" : "-"));
        CellTrap& trap = MakeDecoration(c.up, c.right, c.down, c.left);
        Random::InitState(keep);
        trap.MazeBuilded();
        EXPECT_EQ(trap.sceneObject().activeSelf(), c.on);
        EXPECT_FLOAT_EQ(trap.transform().rotationZ(), c.rotation);
        for (auto& child : trap.sceneObject().children()) EXPECT_TRUE(child->activeSelf());
    }
}

TEST_F(CellTrapTest, CellTrap_KeptOnlyWhenTheDrawIsAtLeastNineTenths) {
    for (bool high : {false, true}) {
        // Draws just either side of nine in ten.
        const uint64_t seed = SeedWithFirstDraw(
            [&](float r) { return high ? r >= 0.9f && r < 0.902f : r < 0.9f && r >= 0.898f; });
        for (bool anyWall : {true, false}) {
            CellTrap& trap = MakeDecoration(anyWall, false, false, false);
            Random::InitState(seed);
            trap.MazeBuilded();
            EXPECT_EQ(trap.sceneObject().activeSelf(), high && anyWall);
            // One draw, whatever the walls: the next value is the stream's second.
            const float next = Random::Value();
            Random::InitState(seed);
            Random::Value();
            EXPECT_EQ(next, Random::Value());
        }
    }
}

TEST_F(CellTrapTest, CellTrap_SetsWorldRotationInATurnedCell) {
    const uint64_t keep = SeedWithFirstDraw([](float r) { return r >= 0.9f; });
    CellTrap& trap = MakeDecoration(false, true, false, false);
    trap.sceneObject().parent()->transform().SetRotationZ(45);
    Random::InitState(keep);
    trap.MazeBuilded();
    EXPECT_FLOAT_EQ(trap.transform().rotationZ(), 180);
}

TEST_F(CellTrapTest, CellTrap_DoesNothingAtCreation) {
    CellTrap& trap = MakeDecoration(false, false, false, false);
    Step(2);
    EXPECT_TRUE(trap.sceneObject().activeSelf());
    for (auto& child : trap.sceneObject().children()) EXPECT_FALSE(child->activeSelf());
}
