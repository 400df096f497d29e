// Where saws and spikes go: hand-made wall layouts on a small grid, then whole mazes.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "MazeFixture.h"

using namespace platform;
using game::CellScript;
using game::MazeGenerator;
using TrapType = CellScript::TrapType;
using maze_testing::MazeTest;

namespace {

using GridKey = std::pair<int, int>;

struct Mark {
    GridKey at;
    TrapType trap;  ///< None with hasTrap: a reserved cell
};

/// A grid of bare cells, every wall standing, registered with a generator as its maze would be.
class TrapGridTest : public MazeTest {
protected:
    MazeGenerator& Grid(int rows, int columns) {
        auto& g = SceneObject::Create("MazeGenerator").AddComponent<MazeGenerator>();
        g.mazeRows = rows;
        g.mazeColumns = columns;
        for (int x = 1; x <= columns; ++x)
            for (int y = 1; y <= rows; ++y) {
                SceneObject& obj = SceneObject::Create("cell");
                MazeGenerator::Cell cell;
                cell.gridPos = Vec2(x, y);
                cell.cellObject = obj;
                cell.cScript = obj.AddComponent<CellScript>();
                g.allCells[cell.gridPos] = cell;
            }
        return g;
    }
    static void Walls(MazeGenerator& g, GridKey k, bool up, bool right, bool down, bool left) {
        CellScript& c = At(g, k.first, k.second);
        c.up = up;
        c.right = right;
        c.down = down;
        c.left = left;
    }
    static void Vertical(MazeGenerator& g, GridKey k) { Walls(g, k, false, true, false, true); }
    static void Horizontal(MazeGenerator& g, GridKey k) { Walls(g, k, true, false, true, false); }
    static void Reserve(MazeGenerator& g, GridKey k) { At(g, k.first, k.second).hasTrap = true; }

    /// Every cell: marked ones as listed, the rest free and without a trap.
    static void ExpectMarks(MazeGenerator& g, const std::vector<Mark>& marks) {
        std::map<GridKey, TrapType> want;
        for (const Mark& m : marks) want[m.at] = m.trap;
        for (int x = 1; x <= g.mazeColumns; ++x)
            for (int y = 1; y <= g.mazeRows; ++y) {
                CellScript& c = At(g, x, y);
                auto it = want.find({x, y});
                SCOPED_TRACE("cell " + std::to_string(x) + "," + std::to_string(y));
                EXPECT_EQ(c.hasTrap, it != want.end());
                EXPECT_EQ(c.Trap, it != want.end() ? it->second : TrapType::None);
            }
    }
};

/// Draws the shared generator has made since `seed` was set, found by replaying the stream.
int DrawsSince(uint64_t seed, uint32_t nextBits) {
    Random::InitState(seed);
    for (int n = 0; n < 1000; ++n)
        if (Random::NextBits() == nextBits) return n;
    return -1;
}

/// A seed whose first Value() satisfies `want`.
template <class Pred>
uint64_t SeedWithFirstDraw(Pred want) {
    for (uint64_t seed = 1;; ++seed) {
        Random::InitState(seed);
        if (want(Random::Value())) return seed;
    }
}

struct SawCase {
    const char* name;
    int rows, columns;
    std::vector<GridKey> vertical, horizontal, reserved;
    std::vector<Mark> want;
};

constexpr TrapType V = TrapType::Visual, N = TrapType::None;

// One case per entry, laid out as it reads.
// clang-format off
const SawCase kSaws[] = {
    {"vertical in column 1 needs no free column to its left", 6, 6,
     {{1, 1}, {1, 2}, {1, 3}}, {}, {},
     {{{1, 3}, TrapType::SawVert}, {{1, 2}, V}, {{1, 1}, V}}},
    {"vertical reserves the column to its left", 6, 6,
     {{3, 2}, {3, 3}, {3, 4}}, {}, {},
     {{{3, 4}, TrapType::SawVert}, {{3, 3}, V}, {{3, 2}, V}, {{2, 4}, N}, {{2, 3}, N}, {{2, 2}, N}}},
    {"two vertical pieces are not a corridor", 6, 6, {{2, 1}, {2, 2}}, {}, {}, {}},
    {"a long corridor gets a saw every three cells from its lowest fitting place", 8, 6,
     {{2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}}, {}, {},
     {{{2, 3}, TrapType::SawVert}, {{2, 2}, V}, {{2, 1}, V},
      {{2, 6}, TrapType::SawVert}, {{2, 5}, V}, {{2, 4}, V},
      {{1, 1}, N}, {{1, 2}, N}, {{1, 3}, N}, {{1, 4}, N}, {{1, 5}, N}, {{1, 6}, N}}},
    {"a taken cell to the left blocks a vertical saw", 6, 6,
     {{3, 1}, {3, 2}, {3, 3}}, {}, {{2, 2}},
     {{{2, 2}, N}}},
    {"column 2 looks at column 1", 6, 6,
     {{2, 2}, {2, 3}, {2, 4}}, {}, {{1, 4}},
     {{{1, 4}, N}}},
    {"a taken cell inside the corridor blocks it", 6, 6,
     {{3, 1}, {3, 2}, {3, 3}}, {}, {{3, 1}},
     {{{3, 1}, N}}},
    {"a reservation made earlier in the scan blocks a later saw", 6, 6,
     {{3, 1}, {3, 2}, {3, 3}, {2, 3}, {2, 4}, {2, 5}}, {}, {},
     {{{3, 3}, TrapType::SawVert}, {{3, 2}, V}, {{3, 1}, V}, {{2, 3}, N}, {{2, 2}, N}, {{2, 1}, N}}},
    {"without that reservation the later saw fits", 6, 6,
     {{2, 3}, {2, 4}, {2, 5}}, {}, {},
     {{{2, 5}, TrapType::SawVert}, {{2, 4}, V}, {{2, 3}, V}, {{1, 5}, N}, {{1, 4}, N}, {{1, 3}, N}}},
    {"horizontal in row 1 needs no free row below", 6, 6,
     {}, {{1, 1}, {2, 1}, {3, 1}}, {},
     {{{1, 1}, TrapType::SawHoriz}, {{2, 1}, V}, {{3, 1}, V}}},
    {"horizontal reserves the row below", 6, 6,
     {}, {{2, 3}, {3, 3}, {4, 3}}, {},
     {{{2, 3}, TrapType::SawHoriz}, {{3, 3}, V}, {{4, 3}, V}, {{2, 2}, N}, {{3, 2}, N}, {{4, 2}, N}}},
    {"a horizontal saw never starts in the last two columns", 6, 6,
     {}, {{4, 2}, {5, 2}, {6, 2}, {5, 4}, {6, 4}}, {},
     {{{4, 2}, TrapType::SawHoriz}, {{5, 2}, V}, {{6, 2}, V}, {{4, 1}, N}, {{5, 1}, N}, {{6, 1}, N}}},
    {"a taken cell below blocks a horizontal saw", 6, 6,
     {}, {{1, 3}, {2, 3}, {3, 3}}, {{3, 2}},
     {{{3, 2}, N}}},
    {"a saw below blocks a horizontal saw above it", 6, 6,
     {}, {{1, 3}, {2, 3}, {3, 3}, {1, 4}, {2, 4}, {3, 4}}, {},
     {{{1, 3}, TrapType::SawHoriz}, {{2, 3}, V}, {{3, 3}, V}, {{1, 2}, N}, {{2, 2}, N}, {{3, 2}, N}}},
};
// clang-format on

}  // namespace

TEST_F(TrapGridTest, PlaceSaw_Rules) {
    for (const SawCase& c : kSaws) {
        SCOPED_TRACE(c.name);
        MazeGenerator& g = Grid(c.rows, c.columns);
        for (GridKey k : c.vertical) Vertical(g, k);
        for (GridKey k : c.horizontal) Horizontal(g, k);
        for (GridKey k : c.reserved) Reserve(g, k);
        g.PlaceSaw();
        ExpectMarks(g, c.want);
        Destroy(g.sceneObject());
    }
}

TEST_F(TrapGridTest, PlaceSaw_DrawsOnlyForAFittingPlace) {
    struct Case {
        std::vector<GridKey> vertical;
        int draws;
    };
    const Case cases[] = {
        {{}, 0},
        {{{2, 1}, {2, 2}}, 0},
        {{{2, 1}, {2, 2}, {2, 3}}, 1},
        {{{2, 1}, {2, 2}, {2, 3}, {4, 1}, {4, 2}, {4, 3}}, 2},
    };
    for (const Case& c : cases) {
        MazeGenerator& g = Grid(6, 6);
        for (GridKey k : c.vertical) Vertical(g, k);
        Random::InitState(5);
        g.PlaceSaw();
        EXPECT_EQ(DrawsSince(5, Random::NextBits()), c.draws);
        Destroy(g.sceneObject());
    }
}

TEST_F(TrapGridTest, PlaceSpike_WallOrderWithAFreeFarSide) {
    struct Case {
        const char* name;
        bool up, right, down, left;
        std::vector<GridKey> reserved;
        std::vector<Mark> want;  ///< besides the reserved cells
    };
    // One inner cell, (2, 2), on a 3 x 3 grid: its partners lie on the ring.
    // clang-format off
    const Case cases[] = {
        {"dead end open left: up first", true, true, true, false, {},
         {{{2, 2}, TrapType::SpikeU}, {{2, 3}, N}}},
        {"up taken: right", true, true, true, false, {{2, 3}},
         {{{2, 2}, TrapType::SpikeR}, {{3, 2}, N}}},
        {"up and right taken: down", true, true, true, false, {{2, 3}, {3, 2}},
         {{{2, 2}, TrapType::SpikeD}, {{2, 1}, N}}},
        {"dead end open up: right", false, true, true, true, {},
         {{{2, 2}, TrapType::SpikeR}, {{3, 2}, N}}},
        {"right and down taken: left", false, true, true, true, {{3, 2}, {2, 1}},
         {{{2, 2}, TrapType::SpikeL}, {{1, 2}, N}}},
        {"corner of up and left, up taken: left", true, false, false, true, {{2, 3}},
         {{{2, 2}, TrapType::SpikeL}, {{1, 2}, N}}},
        {"every standing wall has a taken far side: none", true, false, false, true,
         {{2, 3}, {1, 2}}, {}},
        {"no walls: none", false, false, false, false, {}, {}},
    };
    // clang-format on
    const uint64_t low = SeedWithFirstDraw([](float r) { return r < 0.1f; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MazeGenerator& g = Grid(3, 3);
        Walls(g, {2, 2}, c.up, c.right, c.down, c.left);
        std::vector<Mark> want = c.want;
        for (GridKey k : c.reserved) {
            Reserve(g, k);
            want.push_back({k, N});
        }
        Random::InitState(low);
        g.PlaceSpike();
        ExpectMarks(g, want);
        EXPECT_EQ(DrawsSince(low, Random::NextBits()), 1) << "one draw per free inner cell";
        Destroy(g.sceneObject());
    }
}

TEST_F(TrapGridTest, PlaceSpike_OneCellInTenAndOnlyFreeInnerCells) {
    // Draws just either side of one in ten.
    const uint64_t high = SeedWithFirstDraw([](float r) { return r >= 0.1f && r < 0.102f; });
    const uint64_t low = SeedWithFirstDraw([](float r) { return r < 0.1f && r >= 0.098f; });
    for (uint64_t seed : {high, low}) {
        MazeGenerator& g = Grid(3, 3);
        Random::InitState(seed);
        g.PlaceSpike();
        if (seed == high)
            ExpectMarks(g, {});
        else
            ExpectMarks(g, {{{2, 2}, TrapType::SpikeU}, {{2, 3}, N}});
        Destroy(g.sceneObject());
    }
    {
        MazeGenerator& g = Grid(3, 3);
        Reserve(g, {2, 2});
        Random::InitState(low);
        g.PlaceSpike();
        ExpectMarks(g, {{{2, 2}, N}});
        EXPECT_EQ(DrawsSince(low, Random::NextBits()), 0) << "a taken cell costs no draw";
        Destroy(g.sceneObject());
    }
    {
        // 6 x 4: inner cells are columns 2-3 of rows 2-5, eight draws.
        MazeGenerator& g = Grid(6, 4);
        Random::InitState(11);
        g.PlaceSpike();
        EXPECT_EQ(DrawsSince(11, Random::NextBits()), 8);
        for (int x = 1; x <= 4; ++x)
            for (int y = 1; y <= 6; ++y) {
                const TrapType t = At(g, x, y).Trap;
                const bool spike = t >= TrapType::SpikeU && t <= TrapType::SpikeL;
                if (x == 1 || x == 4 || y == 1 || y == 6) { EXPECT_FALSE(spike) << x << "," << y; }
            }
    }
}

TEST_F(MazeTest, TrapPlacement_HoldsOnGeneratedMazes) {
    auto& g = MakeGenerator(2, 100);
    int saws = 0, spikes = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        Random::InitState(seed);
        Build(g, 24, 24);
        const int R = g.mazeRows, C = g.mazeColumns;
        for (int x = 1; x <= C; ++x)
            for (int y = 1; y <= R; ++y) {
                CellScript& c = At(g, x, y);
                SCOPED_TRACE("seed " + std::to_string(seed) + " cell " + std::to_string(x) + "," +
                             std::to_string(y));
                if (c.Trap != TrapType::None) { EXPECT_TRUE(c.hasTrap); }
                switch (c.Trap) {
                    case TrapType::SawVert:
                        ++saws;
                        ASSERT_GE(y, 3);
                        EXPECT_EQ(At(g, x, y - 1).Trap, TrapType::Visual);
                        EXPECT_EQ(At(g, x, y - 2).Trap, TrapType::Visual);
                        if (x >= 2) { EXPECT_TRUE(At(g, x - 1, y - 2).hasTrap); }
                        break;
                    case TrapType::SawHoriz:
                        ++saws;
                        ASSERT_LE(x, C - 2);
                        EXPECT_EQ(At(g, x + 1, y).Trap, TrapType::Visual);
                        EXPECT_EQ(At(g, x + 2, y).Trap, TrapType::Visual);
                        if (y >= 2) { EXPECT_TRUE(At(g, x + 2, y - 1).hasTrap); }
                        break;
                    case TrapType::SpikeU:
                    case TrapType::SpikeR:
                    case TrapType::SpikeD:
                    case TrapType::SpikeL: {
                        ++spikes;
                        EXPECT_TRUE(x > 1 && x < C && y > 1 && y < R) << "spike on the ring";
                        const int k = static_cast<int>(c.Trap) - static_cast<int>(TrapType::SpikeU);
                        const bool wall[] = {c.up, c.right, c.down, c.left};
                        const GridKey partner[] = {{x, y + 1}, {x + 1, y}, {x, y - 1}, {x - 1, y}};
                        EXPECT_TRUE(wall[k]) << "a spike stands on a wall";
                        CellScript& p = At(g, partner[k].first, partner[k].second);
                        EXPECT_TRUE(p.hasTrap);
                        EXPECT_EQ(p.Trap, TrapType::None);
                        break;
                    }
                    default:
                        break;
                }
            }
    }
    EXPECT_GT(saws, 0);
    EXPECT_GT(spikes, 0);
}
