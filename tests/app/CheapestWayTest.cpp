// The autopilot's search: the cheapest way where a node's own cost is paid on stepping onto it;
// guided towards a goal it finds the very way the plain search finds, however the costs move
// between searches; a question asked again is answered afresh once the costs or the grid moved.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "app/CheapestWay.h"
#include "platform/pathfinding/GridMaps.h"

using namespace testing_support;

namespace {

/// Costs of a node's own, per node of a map's grid (row-major).
using Costs = std::vector<float>;

void Set(app::CheapestWay& way, const GridGraph& grid, const Costs& costs) {
    way.SetCosts(grid,
                 [&](GridPoint p) { return costs[static_cast<size_t>(p.y * grid.width() + p.x)]; });
}

/// Reference cheapest cost, by a Dijkstra in doubles written apart from the search: a step is
/// its length plus the own cost of the node stepped onto; no corner cut. Negative: no way.
double ReferenceCost(const AsciiMap& m, const Costs& costs, GridPoint s, GridPoint t) {
    const int w = m.width();
    std::vector<double> dist(costs.size(), std::numeric_limits<double>::infinity());
    using Item = std::pair<double, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist[static_cast<size_t>(s.y * w + s.x)] = 0;
    open.push({0, s.y * w + s.x});
    while (!open.empty()) {
        const auto [c, i] = open.top();
        open.pop();
        if (c > dist[static_cast<size_t>(i)]) continue;
        const GridPoint p{i % w, i / w};
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const GridPoint q{p.x + dx, p.y + dy};
                if ((dx == 0 && dy == 0) || !m.Free(q)) continue;
                if (dx && dy && (!m.Free({q.x, p.y}) || !m.Free({p.x, q.y}))) continue;
                const size_t j = static_cast<size_t>(q.y * w + q.x);
                const double nc = c + (dx && dy ? std::sqrt(2.0) : 1.0) + costs[j];
                if (nc < dist[j]) dist[j] = nc, open.push({nc, q.y * w + q.x});
            }
    }
    const double r = dist[static_cast<size_t>(t.y * w + t.x)];
    return std::isinf(r) ? -1 : r;
}

double CostOf(const std::vector<GridPoint>& way, const Costs& costs, int width) {
    double c = 0;
    for (size_t i = 1; i < way.size(); ++i) {
        const bool diagonal = way[i].x != way[i - 1].x && way[i].y != way[i - 1].y;
        c += (diagonal ? std::sqrt(2.0) : 1.0) +
             costs[static_cast<size_t>(way[i].y * width + way[i].x)];
    }
    return c;
}

/// Lanes three nodes wide between walls, joined by a gap at alternate ends, so that the way
/// from one lane to the next runs the whole lane (the octile distance is no guide there); and
/// a share of single nodes blocked at random.
AsciiMap Serpentine(int width, int depth, unsigned seed) {
    AsciiMap m = RandomMap(width, depth, 0.03, seed);
    for (int wall = 3, k = 0; wall < depth; wall += 4, ++k)
        for (int x = 0; x < width; ++x) {
            const bool gap = k % 2 == 0 ? x >= width - 3 : x < 3;
            m.rows[static_cast<size_t>(wall)][static_cast<size_t>(x)] = gap ? '.' : '#';
        }
    return m;
}

std::string Show(const std::vector<GridPoint>& way) {
    std::string s;
    for (const GridPoint p : way) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

}  // namespace

// A corridor three nodes wide; the way from the middle of one end to the other runs straight
// along its middle row (6 long) unless the middle row's middle node costs more than going
// round it by two diagonals (6.83).
TEST(CheapestWay, GoesRoundACostlyNodeOnlyWhenThatIsCheaper) {
    struct Case {
        float cost;
        bool round;
    };
    const AsciiMap map{{".......", ".......", "......."}};
    GridGraph grid;
    map.Apply(grid);
    for (const Case c : {Case{0, false}, Case{0.5f, false}, Case{1, true}, Case{400, true}}) {
        SCOPED_TRACE(c.cost);
        Costs costs(static_cast<size_t>(7 * 3), 0.0f);
        costs[static_cast<size_t>(1 * 7 + 3)] = c.cost;
        app::CheapestWay way;
        Set(way, grid, costs);
        std::vector<GridPoint> nodes;
        ASSERT_TRUE(way.Find(grid, {0, 1}, {6, 1}, nodes));
        ASSERT_TRUE(WalksLegally(map, nodes, {0, 1}, {6, 1}, DiagonalMovement::NoCornerCutting));
        bool throughIt = false;
        for (const GridPoint p : nodes) throughIt |= p == GridPoint{3, 1};
        EXPECT_EQ(throughIt, !c.round) << Show(nodes);
        EXPECT_NEAR(CostOf(nodes, costs, 7), ReferenceCost(map, costs, {0, 1}, {6, 1}), 1e-4);
    }
}

// Mazes of walls; on each, rounds of fresh blocks (running traps) and fresh costs, which
// go up and down between rounds as traps spring and rest; from random starts to the guided goal.
// The guided search, kept across all of them, must find node for node the way a plain search
// made afresh finds, and no way where that finds none.
TEST(CheapestWay, GuidedSearchFindsThePlainSearchsWayWhileTheCostsMove) {
    constexpr int kWidth = 48, kDepth = 36;
    // Small costs too: near ties, where a node wrongly left out changes the way found.
    const float kCosts[] = {0.5f, 1, 4, 12, 60, 400};
    int found = 0, none = 0;
    long guidedWork = 0, plainWork = 0;
    app::CheapestWay guided;  // across every maze: its memory is reused at every search
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("maze " + std::to_string(seed));
        std::mt19937 rng(seed);
        const AsciiMap walls = Serpentine(kWidth, kDepth, seed);
        GridGraph wallsGrid;
        walls.Apply(wallsGrid);
        auto freeNode = [&](const AsciiMap& m) {
            std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kDepth - 1);
            for (;;)
                if (const GridPoint p{x(rng), y(rng)}; m.Free(p)) return p;
        };
        const GridPoint goal = freeNode(walls);
        Costs costs(static_cast<size_t>(kWidth * kDepth), 0.0f);
        GridGraph grid;
        walls.Apply(grid);
        Set(guided, grid, costs);
        guided.Guide(wallsGrid, goal);
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            AsciiMap map = walls;
            std::bernoulli_distribution blocked(0.02), costly(0.3);
            std::uniform_int_distribution<int> which(0, 5);
            for (int y = 0; y < kDepth; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const GridPoint p{x, y};
                    if (blocked(rng) && p != goal)
                        map.rows[static_cast<size_t>(kDepth - 1 - y)][static_cast<size_t>(x)] = '#';
                    costs[static_cast<size_t>(y * kWidth + x)] =
                        costly(rng) ? kCosts[which(rng)] : 0.0f;
                }
            map.Apply(grid);
            Set(guided, grid, costs);
            for (int k = 0; k < 10; ++k) {
                const GridPoint start = freeNode(map);
                app::CheapestWay plain;
                Set(plain, grid, costs);
                std::vector<GridPoint> a, b;
                const bool foundGuided = guided.Find(grid, start, goal, a);
                ASSERT_EQ(foundGuided, plain.Find(grid, start, goal, b));
                ASSERT_EQ(Show(a), Show(b));
                guidedWork += guided.expanded();
                plainWork += plain.expanded();
                const double reference = ReferenceCost(map, costs, start, goal);
                if (!foundGuided) {
                    EXPECT_LT(reference, 0);
                    ++none;
                    continue;
                }
                ++found;
                ASSERT_TRUE(WalksLegally(map, a, start, goal, DiagonalMovement::NoCornerCutting));
                EXPECT_NEAR(CostOf(a, costs, kWidth), reference, 1e-2);
            }
        }
    }
    // Both kinds of answer were put to the test.
    EXPECT_GT(found, 100) << found << " found, " << none << " none";
    EXPECT_GT(none, 20) << found << " found, " << none << " none";
    // And the guide earned its keep, even with the costs shuffled every ten searches: fewer
    // nodes taken off the open lists, its two searches together, than the plain search took.
    EXPECT_LT(guidedWork, plainWork) << guidedWork << " against " << plainWork;
}

TEST(CheapestWay, AnswersAfreshOnceTheCostsOrTheGridHaveMoved) {
    const AsciiMap map{{".......", ".......", "......."}};
    GridGraph grid;
    map.Apply(grid);
    Costs costs(static_cast<size_t>(7 * 3), 0.0f);
    app::CheapestWay way;
    Set(way, grid, costs);
    auto through = [&](GridPoint p) {
        std::vector<GridPoint> nodes;
        EXPECT_TRUE(way.Find(grid, {0, 1}, {6, 1}, nodes));
        for (const GridPoint q : nodes)
            if (q == p) return true;
        return false;
    };
    EXPECT_TRUE(through({3, 1}));
    // The same question, nothing moved: the same answer, without a search.
    EXPECT_TRUE(through({3, 1}));
    EXPECT_EQ(way.expanded(), 0);
    costs[static_cast<size_t>(1 * 7 + 3)] = 12;
    Set(way, grid, costs);
    EXPECT_FALSE(through({3, 1}));
    EXPECT_GT(way.expanded(), 0);
    costs[static_cast<size_t>(1 * 7 + 3)] = 0;
    Set(way, grid, costs);
    EXPECT_TRUE(through({3, 1}));
    grid.SetWalkable({3, 1}, false);
    EXPECT_FALSE(through({3, 1}));
}
