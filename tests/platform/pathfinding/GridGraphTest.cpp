// Grid geometry, walkability and the move masks searches run on.
#include <gtest/gtest.h>

#include <stdexcept>

#include "GridMaps.h"
#include "platform/pathfinding/GridGraph.h"

using namespace platform;
using namespace platform::pathfinding;
using testing_support::AsciiMap;

namespace {

/// The move mask a map implies for p, from the map alone.
std::uint8_t ExpectedMoves(const AsciiMap& m, GridPoint p) {
    if (!m.Free(p)) return 0;
    std::uint8_t mask = 0;
    for (int d = 0; d < 8; ++d) {
        int dx = direction::kDx[d], dy = direction::kDy[d];
        bool ok = m.Free({p.x + dx, p.y + dy});
        if (dx && dy) ok = ok && m.Free({p.x + dx, p.y}) && m.Free({p.x, p.y + dy});
        if (ok) mask |= std::uint8_t(1u << d);
    }
    return mask;
}

void ExpectMasksMatch(const GridGraph& g, const AsciiMap& m) {
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x)
            ASSERT_EQ(g.MoveMask({x, y}), ExpectedMoves(m, {x, y})) << "node " << x << "," << y;
}

}  // namespace

TEST(GridGraph, IsCentredOnTheOrigin) {
    GridGraph g;
    g.SetDimensions(8, 4, 0.5f);  // 4 x 2 world units
    EXPECT_EQ(g.nodeCount(), 32);
    EXPECT_EQ(g.NodePosition({0, 0}), Vec2(-1.75f, -0.75f));
    EXPECT_EQ(g.NodePosition({7, 3}), Vec2(1.75f, 0.75f));
    struct Case {
        Vec2 world;
        GridPoint node;
    } cases[] = {
        {{-1.99f, -0.99f}, {0, 0}}, {{0.01f, 0.01f}, {4, 2}}, {{-0.01f, -0.01f}, {3, 1}},
        {{1.99f, 0.99f}, {7, 3}},   {{50.f, -50.f}, {7, 0}},  // clamped onto the grid
        {{-3.f, 0.2f}, {0, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.NodeAt(c.world), c.node) << c.world.x << "," << c.world.y;
    EXPECT_TRUE(g.IsOnGrid({2.f, -1.f}));
    EXPECT_FALSE(g.IsOnGrid({2.01f, 0.f}));
}

TEST(GridGraph, LevelSizingGivesFourNodesPerCell) {
    // A 12 x 12 maze of 2-unit cells: 48 x 48 nodes of half a unit, cell centres between nodes.
    GridGraph g;
    g.SetDimensions(12 * 4, 12 * 4, 2 * 0.25f);
    const Vec2 cellCentre{2 * (1 - 0.5f - 6), 2 * (1 - 0.5f - 6)};  // cell (1, 1)
    const GridPoint n = g.NodeAt(cellCentre);
    EXPECT_EQ(n, (GridPoint{2, 2}));
    EXPECT_NEAR(g.NodePosition(n).x - cellCentre.x, 0.25f, 1e-5f);
}

TEST(GridGraph, RejectsBadDimensionsWithoutChange) {
    GridGraph g;
    g.SetDimensions(4, 3, 2.f);
    g.SetWalkable({1, 1}, false);
    struct Case {
        int w, d;
        float size;
    } bad[] = {{0, 3, 1.f}, {3, -1, 1.f}, {3, 3, 0.f}, {3, 3, -1.f}, {4096, 4096, 1.f}};
    for (const Case& c : bad) {
        EXPECT_THROW(g.SetDimensions(c.w, c.d, c.size), std::invalid_argument);
        EXPECT_EQ(g.width(), 4);
        EXPECT_EQ(g.depth(), 3);
        EXPECT_EQ(g.nodeSize(), 2.f);
        EXPECT_FALSE(g.IsWalkable({1, 1}));
    }
}

TEST(GridGraph, ResizingMakesEveryNodeWalkable) {
    GridGraph g;
    g.SetDimensions(3, 3, 1.f);
    g.SetWalkable({1, 1}, false);
    g.SetDimensions(5, 2, 1.f);
    EXPECT_EQ(g.WalkableCount(), 10);
    EXPECT_EQ(g.MoveMask({0, 0}), 0b00000111);  // east, north-east, north: the rest is off grid
}

TEST(GridGraph, MovesNeverCutCorners) {
    AsciiMap m{{"..#..",
                ".#...",
                ".....",
                "#..#.",
                "....."}};
    GridGraph g;
    m.Apply(g);
    ExpectMasksMatch(g, m);
}

TEST(GridGraph, UpdatesRefreshTheMovesAround) {
    AsciiMap m = testing_support::RandomMap(9, 7, 0.25, 5);
    GridGraph g;
    m.Apply(g);
    struct Change {
        GridRect rect;
        bool walkable;
    } changes[] = {
        {{4, 3, 4, 3}, false}, {{0, 0, 2, 1}, false}, {{3, 2, 5, 4}, true},
        {{7, 5, 12, 9}, false},  // partly off the grid: clamped
        {{8, 0, 8, 6}, true},
    };
    for (const Change& c : changes) {
        g.SetWalkableWhere(c.rect, [&](GridPoint) { return c.walkable; });
        for (int y = c.rect.yMin; y <= c.rect.yMax; ++y)
            for (int x = c.rect.xMin; x <= c.rect.xMax; ++x)
                if (m.Free({x, y}) != c.walkable && x < m.width() && y < m.height())
                    m.rows[m.height() - 1 - y][x] = c.walkable ? '.' : '#';
        ExpectMasksMatch(g, m);
    }
}

TEST(GridGraph, VersionCountsOnlyRealChanges) {
    GridGraph g;
    g.SetDimensions(3, 3, 1.f);
    const auto v = g.version();
    g.SetWalkable({1, 1}, true);  // already walkable
    EXPECT_EQ(g.version(), v);
    g.SetWalkable({1, 1}, false);
    EXPECT_GT(g.version(), v);
}

TEST(GridGraph, NodesInBoxTakesNodesWhoseCentresAreInside) {
    GridGraph g;
    g.SetDimensions(8, 8, 1.f);  // centres at -3.5 ... 3.5
    struct Case {
        Vec2 min, max;
        GridRect expect;
    } cases[] = {
        {{-0.6f, -0.6f}, {0.6f, 0.6f}, {3, 3, 4, 4}},
        {{0.4f, 0.4f}, {0.45f, 0.45f}, {0, 0, -1, -1}},  // between centres: none
        {{-100, -100}, {100, 100}, {0, 0, 7, 7}},
        {{3.5f, -3.5f}, {3.5f, -3.5f}, {7, 0, 7, 0}},
        {{9, 9}, {10, 10}, {0, 0, -1, -1}},
    };
    for (const Case& c : cases) {
        GridRect r = g.NodesInBox(c.min, c.max);
        if (c.expect.Empty()) {
            EXPECT_TRUE(r.Empty()) << c.min.x;
            continue;
        }
        EXPECT_EQ(r.xMin, c.expect.xMin);
        EXPECT_EQ(r.yMin, c.expect.yMin);
        EXPECT_EQ(r.xMax, c.expect.xMax);
        EXPECT_EQ(r.yMax, c.expect.yMax);
    }
}

TEST(GridGraph, NearestWalkableLooksOutwards) {
    AsciiMap m{{".....",
                ".###.",
                ".###.",
                ".###.",
                "....."}};
    GridGraph g;
    m.Apply(g);  // centres at -2 ... 2
    auto near = g.NearestWalkable({0.f, 0.f}, 1);
    EXPECT_FALSE(near.has_value()) << "one ring around the centre is all wall";
    near = g.NearestWalkable({0.1f, 0.9f}, 3);
    ASSERT_TRUE(near.has_value());
    EXPECT_EQ(*near, (GridPoint{2, 4}));  // the top row node straight above
    near = g.NearestWalkable({1.9f, 1.9f}, 0);
    ASSERT_TRUE(near.has_value());
    EXPECT_EQ(*near, (GridPoint{4, 4}));
}

TEST(GridGraph, RecheckFreesWhatAMovingObstacleLeftBehind) {
    GridGraph g;
    g.SetDimensions(12, 6, 1.f);  // centres at -5.5 ... 5.5 by -2.5 ... 2.5
    Vec2 obstacle{100, 100};      // a disc of radius 1, far away at first
    auto blocked = [&](Vec2 centre) { return Vec2::Distance(centre, obstacle) <= 1.f; };
    auto under = [&](Vec2 at) { return g.NodesInBox(at - Vec2(1, 1), at + Vec2(1, 1)); };
    auto blockedCount = [&] { return g.nodeCount() - g.WalkableCount(); };
    auto expectMatchesObstacle = [&] {
        AsciiMap m;
        for (int y = g.depth() - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < g.width(); ++x) row += blocked(g.NodePosition({x, y})) ? '#' : '.';
            m.rows.push_back(row);
        }
        ExpectMasksMatch(g, m);
        for (int y = 0; y < g.depth(); ++y)
            for (int x = 0; x < g.width(); ++x)
                EXPECT_EQ(g.IsWalkable({x, y}), !blocked(g.NodePosition({x, y})));
    };
    g.ScanWith(blocked);
    EXPECT_EQ(blockedCount(), 0);

    obstacle = {-3.f, 0.f};  // covers the 4 nodes around it
    g.UpdateNodesWith(under(obstacle), blocked);
    EXPECT_EQ(blockedCount(), 4);
    EXPECT_EQ(g.ChangedNodeCount(), 4);

    const Vec2 before = obstacle;
    obstacle = {3.f, 0.f};  // jumps: the new box does not cover the old place
    g.UpdateNodesWith(under(obstacle), blocked);
    EXPECT_EQ(blockedCount(), 8) << "the old place is outside this update";
    EXPECT_FALSE(g.IsWalkable(g.NodeAt(before + Vec2(0.1f, 0.1f))));

    g.RecheckChangedNodes(blocked);
    EXPECT_EQ(g.ChangedNodeCount(), 4);
    expectMatchesObstacle();

    obstacle = {100, 100};  // gone without a last update
    g.RecheckChangedNodes(blocked);
    EXPECT_EQ(g.ChangedNodeCount(), 0);
    expectMatchesObstacle();

    // A full scan sets a new baseline: what it blocks is not rechecked as left behind.
    obstacle = {0.f, 0.f};
    g.ScanWith(blocked);
    EXPECT_EQ(g.ChangedNodeCount(), 0);
    EXPECT_EQ(blockedCount(), 4);
}
