// A cell settling its trap objects when the maze is finished, and culling its looks.
#include <string>
#include <vector>

#include "MazeFixture.h"

using namespace platform;
using game::CellScript;
using TrapType = CellScript::TrapType;
using testing_support::EngineTest;

namespace {

/// A cell as the template leaves it, with the trap objects turned a little so that "set to" and
/// "turn by" give different results.
struct CellParts {
    CellScript* cell;
    Ref<SceneObject> quad, saw, spike;
};

constexpr float kSawStart = 15;
constexpr float kSpikeStart = 10;

CellParts MakeCell() {
    SceneObject& root = SceneObject::Create("Cell");
    auto& cell = root.AddComponent<CellScript>();
    auto child = [&](const char* name, float rotation) -> SceneObject& {
        SceneObject& o = SceneObject::Create(name, &root);
        o.transform().SetLocalRotationZ(rotation);
        o.SetActive(false);
        return o;
    };
    cell.TrapQuad = child("TrapQuad", 0);
    cell.Saw = child("Saw", kSawStart);
    cell.Spike = child("Spike", kSpikeStart);
    return {&cell, cell.TrapQuad, cell.Saw, cell.Spike};
}

enum class Kept { Destroyed, On };
struct SettleCase {
    bool hasTrap;
    int trap;  ///< a TrapType value, or one outside the list
    Kept quad, saw, spike;
    float sawRotation;    ///< when kept
    float spikeRotation;  ///< when kept
};

constexpr Kept D = Kept::Destroyed, O = Kept::On;
constexpr SettleCase kSettle[] = {
    {false, int(TrapType::SawHoriz), D, D, D, 0, 0},
    {false, int(TrapType::SpikeU), D, D, D, 0, 0},
    {false, int(TrapType::None), D, D, D, 0, 0},
    {true, int(TrapType::SawHoriz), O, O, D, 90, 0},  // world rotation set, not turned
    {true, int(TrapType::SawVert), O, O, D, kSawStart, 0},
    {true, int(TrapType::SpikeU), O, D, O, 0, kSpikeStart - 90},
    {true, int(TrapType::SpikeR), O, D, O, 0, kSpikeStart - 180},
    {true, int(TrapType::SpikeD), O, D, O, 0, kSpikeStart - 270},
    {true, int(TrapType::SpikeL), O, D, O, 0, kSpikeStart},
    {true, int(TrapType::Visual), O, D, D, 0, 0},
    {true, int(TrapType::None), D, D, D, 0, 0},
    {true, 42, D, D, D, 0, 0},
    {true, -1, D, D, D, 0, 0},
};

void ExpectKept(const Ref<SceneObject>& obj, Kept want, const char* what) {
    if (want == Kept::Destroyed) {
        EXPECT_FALSE(obj.alive()) << what << " should be destroyed";
    } else {
        ASSERT_TRUE(obj.alive()) << what << " should be kept";
        EXPECT_TRUE(obj->activeSelf()) << what << " should be switched on";
    }
}

}  // namespace

TEST_F(EngineTest, CellScript_CellWallsSettlesTrapObjectsThenFiresCellStart) {
    for (const SettleCase& c : kSettle) {
        SCOPED_TRACE("hasTrap " + std::to_string(c.hasTrap) + ", trap " + std::to_string(c.trap));
        CellParts parts = MakeCell();
        parts.cell->hasTrap = c.hasTrap;
        parts.cell->Trap = static_cast<TrapType>(c.trap);
        int fired = 0;
        // Listeners see the objects already settled.
        parts.cell->CellStart.AddListener([&] {
            ++fired;
            ExpectKept(parts.quad, c.quad, "TrapQuad");
            ExpectKept(parts.saw, c.saw, "Saw");
            ExpectKept(parts.spike, c.spike, "Spike");
        });
        parts.cell->CellWalls();
        EXPECT_EQ(fired, 1);
        if (c.saw == O) { EXPECT_FLOAT_EQ(parts.saw->transform().rotationZ(), c.sawRotation); }
        if (c.spike == O) { EXPECT_FLOAT_EQ(parts.spike->transform().rotationZ(), c.spikeRotation); }
        Step();
        if (c.quad == D) { EXPECT_FALSE(parts.quad); }
        if (c.saw == D) { EXPECT_FALSE(parts.saw); }
        if (c.spike == D) { EXPECT_FALSE(parts.spike); }
        Destroy(parts.cell->sceneObject());
        Step();
    }
}

TEST_F(EngineTest, CellScript_SawHorizSetsWorldRotationInATurnedCell) {
    CellParts parts = MakeCell();
    parts.cell->sceneObject().transform().SetRotationZ(30);
    parts.cell->hasTrap = true;
    parts.cell->Trap = TrapType::SawHoriz;
    parts.cell->CellWalls();
    EXPECT_FLOAT_EQ(parts.saw->transform().rotationZ(), 90);
    EXPECT_FLOAT_EQ(parts.saw->transform().localEulerAngles().z, 60);
}

TEST_F(EngineTest, CellScript_SpikeDTurnEqualsAQuarterTurnLeft) {
    CellParts parts = MakeCell();
    parts.spike->transform().SetLocalRotationZ(0);
    parts.cell->hasTrap = true;
    parts.cell->Trap = TrapType::SpikeD;
    parts.cell->CellWalls();
    // Designed pointing +x from the left wall; on the down wall it points up into the cell.
    Vec2 right = parts.spike->transform().right();
    EXPECT_NEAR(right.x, 0, 1e-5);
    EXPECT_NEAR(right.y, 1, 1e-5);
}

TEST_F(EngineTest, CellScript_SubscribesToTheScenesGeneratorAtCreation) {
    auto& g = SceneObject::Create("MazeGenerator").AddComponent<game::MazeGenerator>();
    Template tpl("cell", [](SceneObject& root) { root.AddComponent<CellScript>(); });
    auto& cell = *Instantiate(tpl).GetComponent<CellScript>();
    int fired = 0;
    cell.CellStart.AddListener([&] { ++fired; });
    EXPECT_EQ(fired, 0);
    g.MakeExit();
    EXPECT_EQ(fired, 1);
}

TEST_F(EngineTest, CellScript_CullingSwitchesItsListInBothDirections) {
    CellParts parts = MakeCell();
    SceneObject& a = SceneObject::Create("A", &parts.cell->sceneObject());
    SceneObject& b = SceneObject::Create("B", &parts.cell->sceneObject());
    SceneObject& other = SceneObject::Create("Other", &parts.cell->sceneObject());
    parts.cell->CullObjects = {a, b};
    parts.cell->OnBecameInvisible();
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    EXPECT_TRUE(other.activeSelf());
    parts.cell->OnBecameVisible();
    EXPECT_TRUE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
}

TEST(CellScript, TrapTypeValuesAndNames) {
    const std::pair<TrapType, const char*> cases[] = {
        {TrapType::SawHoriz, "SawHoriz"}, {TrapType::SawVert, "SawVert"},
        {TrapType::SpikeU, "SpikeU"},     {TrapType::SpikeR, "SpikeR"},
        {TrapType::SpikeD, "SpikeD"},     {TrapType::SpikeL, "SpikeL"},
        {TrapType::Visual, "Visual"},     {TrapType::None, "None"},
    };
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(static_cast<int>(cases[i].first), i);
        EXPECT_STREQ(game::TrapTypeName(cases[i].first), cases[i].second);
    }
    EXPECT_EQ(CellScript{}.Trap, TrapType::None);
}
