// Grid workload files: strict reading, and every path of the shared maze workload optimal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/pathfinding/GridFile.h"
#include "platform/pathfinding/PathSearch.h"

using namespace platform::pathfinding;

namespace {

const char* kSmall = R"({"format": "peers-grid-v1", "width": 3, "height": 2,
  "blocked": ["010", "000"], "queries": [[0, 0, 2, 0]],
  "expected": {"never": [4], "onlyWhenNoObstacles": [[4, 0]]}})";

}  // namespace

TEST(GridFile, ReadsMapQueriesAndExpectations) {
    GridFile f = GridFile::Parse(kSmall, "small.json");
    ASSERT_EQ(f.queries.size(), 1u);
    EXPECT_EQ(f.queries[0].goal, (GridPoint{2, 0}));
    EXPECT_EQ(f.queries[0].fourWayMoves, 4);
    EXPECT_EQ(f.queries[0].straightMoves, 4);
    EXPECT_EQ(f.queries[0].diagonalMoves, 0);
    GridGraph g;
    f.Apply(g);
    EXPECT_EQ(g.width(), 3);
    EXPECT_FALSE(g.IsWalkable({1, 0}));  // rows are taken as given: row 0 is y 0
    EXPECT_EQ(g.WalkableCount(), 5);
}

TEST(GridFile, RejectsMalformedFilesNamingThem) {
    const char* bad[] = {
        "not json",
        R"({"format": "other", "width": 1, "height": 1, "blocked": ["0"]})",
        R"({"format": "peers-grid-v1", "width": 2, "height": 1, "blocked": ["0"]})",
        R"({"format": "peers-grid-v1", "width": 1, "height": 1, "blocked": ["x"]})",
        R"({"format": "peers-grid-v1", "width": 1, "height": 2, "blocked": ["0"]})",
        R"({"format": "peers-grid-v1", "width": -1, "height": 1, "blocked": []})",
        R"({"format": "peers-grid-v1", "width": 100000, "height": 100000, "blocked": []})",
        R"({"format": "peers-grid-v1", "width": 1, "height": 1, "blocked": ["0"],
            "queries": [[0, 0, 1, 0]]})",
        R"({"format": "peers-grid-v1", "width": 1, "height": 1, "blocked": ["0"],
            "queries": [[0, 0, 0]]})",
        R"({"format": "peers-grid-v1", "width": 1, "height": 1, "blocked": ["0"],
            "queries": [[0, 0, 0, 0]], "expected": {"never": []}})",
        R"({"format": "peers-grid-v1", "width": 1, "height": 1, "blocked": ["0"],
            "queries": [[0, 0, 0, 0]], "expected": {"onlyWhenNoObstacles": [["a", 1]]}})",
        R"({"format": "peers-grid-v1", "width": 1, "height": 1, "blocked": ["0"],
            "queries": [[0, 0, 0, 0]], "expected": 3})",
    };
    for (const char* text : bad) {
        try {
            GridFile::Parse(text, "bad.json");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const GridFileError& e) {
            EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(GridFile::Load("/nonexistent/grid.json"), GridFileError);
}

TEST(GridFile, SharedMazeWorkloadIsSolvedOptimally) {
    const std::filesystem::path file =
        std::filesystem::path(MAZERACE_SHARED_DIR) / "bench" / "grid-24.json";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << file << " is missing (configure with -DMAZERACE_SHARED_DIR=...)";
    GridFile grid = GridFile::Load(file);
    ASSERT_EQ(grid.queries.size(), 1000u);
    GridGraph graph;
    grid.Apply(graph);
    EXPECT_EQ(graph.WalkableCount(), 6913);

    struct Run {
        DiagonalMovement moves;
        SearchAlgorithm algorithm;
    } runs[] = {{DiagonalMovement::NoCornerCutting, SearchAlgorithm::JumpPoint},
                {DiagonalMovement::NoCornerCutting, SearchAlgorithm::AStar},
                {DiagonalMovement::Never, SearchAlgorithm::AStar}};
    std::vector<GridPoint> path;
    for (const Run& run : runs) {
        PathSearch search;
        search.algorithm = run.algorithm;
        int optimal = 0;
        for (const GridFile::Query& q : grid.queries) {
            PathResult r = search.Find(graph, q.start, q.goal, run.moves, path);
            optimal += run.moves == DiagonalMovement::Never
                           ? r.found && r.diagonalMoves == 0 && r.straightMoves == q.fourWayMoves
                           : r.found && r.straightMoves == q.straightMoves &&
                                 r.diagonalMoves == q.diagonalMoves;
        }
        EXPECT_EQ(optimal, 1000) << (run.moves == DiagonalMovement::Never ? "4-way" : "8-way")
                                 << (run.algorithm == SearchAlgorithm::AStar ? " A*" : " JPS");
    }
}
