// The path-finding instance: which one is active, its first graph, world-point requests.
#include <cmath>

#include "EngineFixture.h"
#include "GridMaps.h"
#include "platform/pathfinding/AstarPath.h"

using namespace platform;
using namespace platform::pathfinding;
using testing_support::AsciiMap;
using testing_support::EngineTest;

namespace {

class OtherGraph : public NavGraph {
public:
    void Scan() override {}
    void UpdateGraphs(const Bounds&) override {}
};

}  // namespace

TEST_F(EngineTest, AstarPath_ActiveIsTheLatestStillAlive) {
    EXPECT_EQ(AstarPath::active(), nullptr);
    auto& first = SceneObject::Create("first").AddComponent<AstarPath>();
    auto& second = SceneObject::Create("second").AddComponent<AstarPath>();
    EXPECT_EQ(AstarPath::active(), &second);
    Destroy(second.sceneObject());
    EXPECT_EQ(AstarPath::active(), &first) << "a dying instance is no longer handed out";
    Step();
    EXPECT_EQ(AstarPath::active(), &first);
    Destroy(first.sceneObject());
    Step();
    EXPECT_EQ(AstarPath::active(), nullptr);
}

TEST_F(EngineTest, AstarPath_FirstGraphMustBeAGrid) {
    auto& astar = SceneObject::Create("A*").AddComponent<AstarPath>();
    EXPECT_EQ(astar.FirstGridGraph(), nullptr) << "no graphs";
    Path path;
    EXPECT_FALSE(astar.SearchPath({0, 0}, {1, 1}, path));

    auto& other = SceneObject::Create("other").AddComponent<AstarPath>();
    other.AddGraph<OtherGraph>();
    GridGraph& second = other.AddGraph<GridGraph>();
    EXPECT_EQ(other.FirstGridGraph(), nullptr) << "a grid at index 1 does not count";
    EXPECT_EQ(second.width(), 1);

    GridGraph& grid = astar.AddGraph<GridGraph>();
    astar.AddGraph<OtherGraph>();
    EXPECT_EQ(astar.FirstGridGraph(), &grid);
}

class AstarPathSearch : public EngineTest {
protected:
    AstarPathSearch() {
        astar = &SceneObject::Create("A*").AddComponent<AstarPath>();
        grid = &astar->AddGraph<GridGraph>();
        // 8 x 6 nodes of half a unit: x centres -1.75 ... 1.75, y centres -1.25 ... 1.25.
        map.Apply(*grid, 0.5f);
    }
    AsciiMap map{{"........", ".######.", "......#.", "####..#.", "......#.", "......#."}};
    AstarPath* astar = nullptr;
    GridGraph* grid = nullptr;
    Path path;
};

TEST_F(AstarPathSearch, AstarPath_WalksFromTheStartToTheExactEnd) {
    const Vec2 from{-1.6f, -1.2f}, to{1.8f, -1.1f};
    ASSERT_TRUE(astar->SearchPath(from, to, path));
    ASSERT_GE(path.vectorPath.size(), 3u);
    EXPECT_EQ(path.vectorPath.front(), from);
    EXPECT_EQ(path.vectorPath.back(), to);
    EXPECT_EQ(path.nodes.front(), grid->NodeAt(from));
    EXPECT_EQ(path.nodes.back(), grid->NodeAt(to));
    // Every corner is the centre of a node of the path, and straight runs are merged.
    for (size_t i = 1; i + 1 < path.vectorPath.size(); ++i) {
        GridPoint n = grid->NodeAt(path.vectorPath[i]);
        EXPECT_EQ(grid->NodePosition(n), path.vectorPath[i]);
        EXPECT_TRUE(grid->IsWalkable(n));
    }
    EXPECT_LT(path.vectorPath.size(), path.nodes.size() / 2);
}

TEST_F(AstarPathSearch, AstarPath_BlockedEndsMoveToTheNearestWalkableNode) {
    // The goal lies in the wall column; the path ends on the centre of the free node beside it.
    const Vec2 wall = grid->NodePosition({6, 1});
    ASSERT_TRUE(astar->SearchPath({-1.6f, -1.2f}, wall + Vec2(-0.05f, 0), path));
    EXPECT_EQ(path.nodes.back(), (GridPoint{5, 1}));
    EXPECT_EQ(path.vectorPath.back(), grid->NodePosition({5, 1}));

    astar->snapRings = 0;
    EXPECT_FALSE(astar->SearchPath({-1.6f, -1.2f}, wall, path));
    EXPECT_TRUE(path.vectorPath.empty());
}

TEST_F(AstarPathSearch, AstarPath_UnreachableGoalGivesNoPath) {
    grid->SetWalkable({7, 5}, false);  // closes the only way round the wall column
    ASSERT_TRUE(grid->IsWalkable({7, 0}));
    EXPECT_FALSE(astar->SearchPath({-1.6f, -1.2f}, grid->NodePosition({7, 0}), path));
    EXPECT_FALSE(path.found);
    EXPECT_TRUE(path.nodes.empty());
    EXPECT_TRUE(path.vectorPath.empty());
}

// A point a hair inside a node's edge lies nearer the next node's centre; on a walkable node
// it is still the path's end, not that neighbour's centre.
TEST_F(AstarPathSearch, AstarPath_AnEndOnAWalkableNodeStaysOnIt) {
    int y = 0;
    while (!(grid->IsWalkable({4, y}) && grid->IsWalkable({5, y}) && grid->IsWalkable({3, y}))) ++y;
    const float edge = grid->NodePosition({5, y}).x - 0.25f;  // between nodes 4 and 5
    const float rowY = grid->NodePosition({5, y}).y;
    for (const Vec2 goal : {Vec2{std::nextafter(edge, 0.f), rowY},
                            Vec2{std::nextafter(edge, 2.f), rowY}, Vec2{edge, rowY + 0.1f}}) {
        SCOPED_TRACE(testing::Message() << goal.x);
        ASSERT_TRUE(astar->SearchPath(grid->NodePosition({0, y}), goal, path));
        EXPECT_EQ(path.vectorPath.back(), goal);
        EXPECT_EQ(path.nodes.back(), grid->NodeAt(goal));
    }
}
