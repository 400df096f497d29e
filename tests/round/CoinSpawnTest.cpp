/*
 * Checks what a coin spot does with itself once the walls of its cell are known. Each test builds
 * cells with chosen walls, calls Setup on the spot, and then reads which objects are left, whether
 * the coins show and how the spot is turned. The chance is pinned to 1 or 0 where the result must
 * be certain, and only the last test lets it vary and judges a proportion.
 */
#include "round/CoinSpawn.h"

#include "RoundFixture.h"

namespace {

using namespace round_testing;
using game::CellScript;
using game::CoinSpawn;

struct Spot {
    CellScript* cell;
    CoinSpawn* spawn;
    platform::Ref<SceneObject> spotObject, coins, box;
};

/// A bare cell with the given standing walls and a coin spot of two coins and a box.
Spot MakeSpot(bool up, bool right, bool down, bool left, float chance) {
    auto& root = SceneObject::Create("Cell");
    auto& cell = root.AddComponent<CellScript>();
    cell.up = up;
    cell.right = right;
    cell.down = down;
    cell.left = left;
    auto& spotObject = SceneObject::Create("CoinSpot", &root);
    auto& spawn = spotObject.AddComponent<CoinSpawn>();
    spawn.cell = cell;
    spawn.Chance = chance;
    auto& coins = SceneObject::Create("Coins", &spotObject);
    SceneObject::Create("Coin", &coins);
    SceneObject::Create("Coin", &coins);
    spawn.Coins = coins;
    spawn.BoostBox = SceneObject::Create("BonusBox", &spotObject);
    return {&cell, &spawn, spotObject, spawn.Coins, spawn.BoostBox};
}

class CoinSpawnTest : public RoundTest {};

TEST_F(CoinSpawnTest, DeadEndsKeepTheirCoinsTurnedToTheOpenSideOthersLoseTheSpot) {
    struct Case {
        int code;  // up 1, right 2, down 4, left 8: set while the wall stands
        bool kept;
        float rotationZ;
    };
    const Case cases[] = {
        {7, true, -90},
        {11, true, 0},
        {13, true, 90},
        {14, true, 180},
        // corridors, corners, junctions, the open cell and the closed one
        {0, false, 0},
        {1, false, 0},
        {3, false, 0},
        {5, false, 0},
        {10, false, 0},
        {12, false, 0},
        {15, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("wall code " + std::to_string(k.code));
        // Each bit of the code becomes one wall: 11 is 1 + 2 + 8, so up, right and left stand and
        // the open side is down.
        Spot s = MakeSpot(k.code & 1, k.code & 2, k.code & 4, k.code & 8, 1.0f);
        s.spawn->Setup();
        Step();
        EXPECT_FALSE(s.box.alive()) << "the box goes in every case";
        EXPECT_EQ(s.spotObject.alive(), k.kept);
        if (k.kept) {
            EXPECT_TRUE(s.coins->activeSelf());
            EXPECT_FLOAT_EQ(s.spotObject->transform().localEulerAngles().z, k.rotationZ);
            // The spot's up axis points from the open side into the dead end.
            const Vec2 upAxis = s.spotObject->transform().up();
            // The open side is the one bit missing from 15: for 7 that is 8, the left, hence {-1,
            // 0}.
            const Vec2 open = k.code == 7    ? Vec2{-1, 0}
                              : k.code == 11 ? Vec2{0, -1}
                              : k.code == 13 ? Vec2{1, 0}
                                             : Vec2{0, 1};
            // A turn of -90 takes up from (0, 1) to (1, 0), the opposite of the open left side of
            // code 7. The tolerance absorbs rounding in the rotation.
            EXPECT_NEAR(upAxis.x, -open.x, 1e-5);
            EXPECT_NEAR(upAxis.y, -open.y, 1e-5);
        }
    }
}

TEST_F(CoinSpawnTest, ChanceZeroLeavesEverySpotEmptyButInPlace) {
    // 7 and 11 are dead ends, while 5 and 15 lose their spot at chance 1. All four staying in
    // place with no rotation shows that an empty draw settles the matter before the walls count.
    for (int code : {7, 11, 5, 15}) {
        SCOPED_TRACE("wall code " + std::to_string(code));
        Spot s = MakeSpot(code & 1, code & 2, code & 4, code & 8, 0.0f);
        s.spawn->Setup();
        Step();
        EXPECT_TRUE(s.spotObject.alive());
        EXPECT_FALSE(s.coins->activeSelf());
        EXPECT_FLOAT_EQ(s.spotObject->transform().localEulerAngles().z, 0);
        EXPECT_FALSE(s.box.alive());
    }
}

TEST_F(CoinSpawnTest, AboutOneInFiveDeadEndsIsLeftEmptyAtChanceEightTenths) {
    int empty = 0;
    const int spots = 400;
    for (int i = 0; i < spots; ++i) {
        Spot s = MakeSpot(true, true, true, false, 0.8f);
        s.spawn->Setup();
        // Read straight after Setup with no step between, so the coins must already be switched on
        // or off when Setup returns.
        empty += s.coins->activeSelf() ? 0 : 1;
    }
    // With 400 draws at 0.2 the standard deviation is sqrt(0.2 * 0.8 / 400) = 0.02, so the margin
    // is three deviations: 56 to 104 empty spots pass.
    EXPECT_NEAR(empty / double(spots), 0.2, 0.06);
}

}  // namespace
