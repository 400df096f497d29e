// Shortest paths on grid graphs, against reference searches that know nothing of move masks.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "GridMaps.h"
#include "platform/pathfinding/PathSearch.h"

using namespace platform::pathfinding;
using testing_support::AsciiMap;
using testing_support::PathCost;
using testing_support::RandomMap;
using testing_support::ReferenceCost;
using testing_support::WalksLegally;

namespace platform::pathfinding {
void PrintTo(SearchAlgorithm a, std::ostream* os) {
    *os << (a == SearchAlgorithm::AStar ? "A*" : "jump points");
}
}  // namespace platform::pathfinding

namespace {

constexpr DiagonalMovement kMoveSets[] = {DiagonalMovement::Never,
                                          DiagonalMovement::NoCornerCutting};

const char* Name(DiagonalMovement m) { return m == DiagonalMovement::Never ? "4-way" : "8-way"; }

class PathSearchTest : public ::testing::TestWithParam<SearchAlgorithm> {
protected:
    PathSearchTest() { search.algorithm = GetParam(); }

    /// Searches `map` from s to t and checks the outcome against the reference search.
    void ExpectShortest(const AsciiMap& map, GridPoint s, GridPoint t, DiagonalMovement moves,
                        const std::string& label) {
        map.Apply(graph);
        PathResult r = search.Find(graph, s, t, moves, path);
        double best = ReferenceCost(map, s, t, moves);
        SCOPED_TRACE(label + " " + Name(moves) + " from (" + std::to_string(s.x) + "," +
                     std::to_string(s.y) + ") to (" + std::to_string(t.x) + "," +
                     std::to_string(t.y) + ")");
        ASSERT_EQ(r.found, best >= 0);
        if (!r.found) {
            EXPECT_TRUE(path.empty());
            return;
        }
        EXPECT_TRUE(WalksLegally(map, path, s, t, moves));
        EXPECT_NEAR(PathCost(path), best, 1e-9);
        EXPECT_NEAR(r.Cost(), best, 1e-9);
        EXPECT_EQ(r.straightMoves + r.diagonalMoves + 1, static_cast<int>(path.size()));
    }

    GridGraph graph;
    PathSearch search;
    std::vector<GridPoint> path;
};

struct DrawnCase {
    const char* label;
    std::vector<std::string> rows;
};

const DrawnCase kDrawn[] = {
    {"open room", {"S.......",
                   "........",
                   "........",
                   ".......G"}},
    {"corner to cut", {"...G",
                       ".##.",
                       "S#..",
                       "...."}},
    {"diagonal gap only", {"S#..",
                           "#...",
                           "...G"}},
    {"winding corridor", {"S.#.....",
                          "#.#.###.",
                          "#...#G#.",
                          "#####.#.",
                          "......#.",
                          ".######.",
                          "........"}},
    {"pillars", {"S.........",
                 ".#.#.#.#..",
                 "..........",
                 ".#.#.#.#..",
                 ".........G"}},
    {"walled off", {"S..#....",
                    "...#..G.",
                    "...#...."}},
    {"three-wide maze corridors", {"S...#.......",
                                   "....#.......",
                                   "....#..####.",
                                   "....#..#....",
                                   ".......#...G",
                                   ".......#...."}},
};

}  // namespace

TEST_P(PathSearchTest, PathSearch_ShortestOnDrawnMaps) {
    for (const DrawnCase& c : kDrawn) {
        AsciiMap map{c.rows};
        for (DiagonalMovement m : kMoveSets)
            ExpectShortest(map, map.Find('S'), map.Find('G'), m, c.label);
    }
}

TEST_P(PathSearchTest, PathSearch_ShortestOnRandomMaps) {
    std::mt19937 rng(7);
    int reachable = 0;
    for (unsigned seed = 0; seed < 150; ++seed) {
        const int w = 3 + int(rng() % 30), h = 3 + int(rng() % 30);
        const double density = 0.1 + 0.05 * (seed % 8);
        AsciiMap map = RandomMap(w, h, density, seed);
        for (int q = 0; q < 6; ++q) {
            GridPoint s{int(rng() % w), int(rng() % h)}, t{int(rng() % w), int(rng() % h)};
            if (!map.Free(s) || !map.Free(t)) continue;
            for (DiagonalMovement m : kMoveSets) {
                ExpectShortest(map, s, t, m, "seed " + std::to_string(seed));
                reachable += !path.empty();
            }
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_GT(reachable, 300);  // the table must exercise real paths, not only failures
}

TEST_P(PathSearchTest, PathSearch_RoutesAroundANewlyBlockedCorridor) {
    // Two ways from S to G: the short one through the middle gap, the long one round the top.
    AsciiMap map{{".........",
                  ".#######.",
                  ".#.....#.",
                  "S.......G",
                  "##.....##"}};
    map.Apply(graph);
    const GridPoint s = map.Find('S'), g = map.Find('G');
    for (DiagonalMovement m : kMoveSets) {
        SCOPED_TRACE(Name(m));
        ASSERT_TRUE(search.Find(graph, s, g, m, path).found);
        EXPECT_EQ(path.size(), 9u);  // straight along the middle row

        // Block the corridor's mouth on the right, as a trap's graph update would.
        graph.SetWalkableWhere({7, 1, 7, 1}, [](GridPoint) { return false; });
        map.rows[3][7] = '#';
        PathResult r = search.Find(graph, s, g, m, path);
        ASSERT_TRUE(r.found);
        EXPECT_TRUE(WalksLegally(map, path, s, g, m));
        EXPECT_NEAR(r.Cost(), ReferenceCost(map, s, g, m), 1e-9);
        bool overTop = false;
        for (GridPoint p : path) overTop |= p.y == 4;
        EXPECT_TRUE(overTop) << "the path must take the top way";

        // Opening it again brings the short way back.
        graph.SetWalkable({7, 1}, true);
        map.rows[3][7] = '.';
        ASSERT_TRUE(search.Find(graph, s, g, m, path).found);
        EXPECT_EQ(path.size(), 9u);
    }
}

TEST_P(PathSearchTest, PathSearch_UnreachableGoalEndsWithNoPath) {
    AsciiMap map{{"S.....#...",
                  "......#.G.",
                  "......#...",
                  "......#..."}};
    map.Apply(graph);
    for (DiagonalMovement m : kMoveSets) {
        path.assign(3, GridPoint{});
        PathResult r = search.Find(graph, map.Find('S'), map.Find('G'), m, path);
        EXPECT_FALSE(r.found) << Name(m);
        EXPECT_TRUE(path.empty());
        EXPECT_LE(r.expanded, 24);  // only the start's side was searched
    }
}

TEST_P(PathSearchTest, PathSearch_EndsThatCannotBeStoodOnGiveNoPath) {
    AsciiMap map{{"....",
                  ".#..",
                  "...."}};
    map.Apply(graph);
    struct Case {
        const char* label;
        GridPoint start, goal;
    } cases[] = {
        {"blocked goal", {0, 0}, {1, 1}},
        {"blocked start", {1, 1}, {3, 2}},
        {"goal off the grid", {0, 0}, {4, 0}},
        {"start off the grid", {-1, 0}, {3, 2}},
    };
    for (const Case& c : cases) {
        PathResult r = search.Find(graph, c.start, c.goal, path);
        EXPECT_FALSE(r.found) << c.label;
        EXPECT_TRUE(path.empty()) << c.label;
    }
}

TEST_P(PathSearchTest, PathSearch_StartOnGoalIsOneNode) {
    AsciiMap{{"...", "..."}}.Apply(graph);
    PathResult r = search.Find(graph, {2, 1}, {2, 1}, path);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(path, (std::vector<GridPoint>{{2, 1}}));
    EXPECT_EQ(r.straightMoves + r.diagonalMoves, 0);
}

TEST_P(PathSearchTest, PathSearch_OneSearcherServesGraphsOfEverySize) {
    // Working memory sized for one graph must be rebuilt for the next, even of equal node count.
    const AsciiMap maps[] = {RandomMap(12, 5, 0.2, 1), RandomMap(5, 12, 0.2, 2),
                             RandomMap(40, 3, 0.1, 3), RandomMap(12, 5, 0.2, 1)};
    for (const AsciiMap& map : maps) {
        GridPoint s{0, 0}, t{map.width() - 1, map.height() - 1};
        if (map.Free(s) && map.Free(t))
            ExpectShortest(map, s, t, DiagonalMovement::NoCornerCutting, "resized");
    }
}

INSTANTIATE_TEST_SUITE_P(Algorithms, PathSearchTest,
                         ::testing::Values(SearchAlgorithm::AStar, SearchAlgorithm::JumpPoint),
                         [](const auto& info) {
                             return info.param == SearchAlgorithm::AStar ? "AStar" : "JumpPoint";
                         });
