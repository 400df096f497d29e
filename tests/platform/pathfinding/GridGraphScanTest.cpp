// Grid graphs scanned and updated from real colliders.
#include <algorithm>

#include "WalledRoom.h"

using namespace platform;
using namespace platform::pathfinding;
using testing_support::WalledRoom;

TEST_F(WalledRoom, GridGraph_ScanBlocksNodesUnderObstaclesOnTheMask) {
    Wall({-1.5f, 0.f}, {0.4f, 0.4f});     // on the mask
    Wall({1.5f, 0.f}, {0.4f, 0.4f}, 3);  // another layer: ignored
    Wall({0.f, 1.f}, {0.4f, 0.4f}).GetComponent<BoxCollider2D>()->SetTrigger(true);  // counts
    astar->Scan();
    // Each small box sits on the corner of four nodes.
    EXPECT_EQ(grid->nodeCount() - grid->WalkableCount(), 8);
    for (Vec2 p : {Vec2(-1.5f, 0.f), Vec2(0.f, 1.f)})
        for (Vec2 d : {Vec2(-0.1f, -0.1f), Vec2(0.1f, 0.1f)})
            EXPECT_FALSE(grid->IsWalkable(grid->NodeAt(p + d)));
    EXPECT_TRUE(grid->IsWalkable(grid->NodeAt({1.6f, 0.1f})));
    // The room's own walls stand outside the nodes' test circles.
    EXPECT_TRUE(grid->IsWalkable({0, 0}));
    EXPECT_TRUE(grid->IsWalkable({11, 7}));
}

TEST_F(WalledRoom, GridGraph_UpdateInBoundsFollowsAMovingObstacle) {
    astar->Scan();
    auto& box = Wall({-2.f, 0.f}, {0.4f, 0.4f});
    auto* collider = box.GetComponent<BoxCollider2D>();
    const int free = grid->nodeCount();
    // Slide the box to the right, asking for an update over its bounds after each move, the
    // way a moving trap does.
    for (int i = 0; i < 40; ++i) {
        box.transform().SetPosition(Vec3(-2.f + 0.1f * i, 0.f, 0.f));
        astar->UpdateGraphs(collider->bounds());
        Step();
    }
    EXPECT_TRUE(grid->IsWalkable(grid->NodeAt({-1.9f, 0.1f}))) << "left behind, freed again";
    EXPECT_FALSE(grid->IsWalkable(grid->NodeAt({1.9f, 0.1f})));
    EXPECT_EQ(free - grid->WalkableCount(), 4) << "only the box's last place is blocked";

    // Shrinking to nothing and one more update, as a trap that retracts.
    collider->SetSize({0, 0});
    astar->UpdateGraphs(collider->bounds());
    Step();
    EXPECT_EQ(grid->WalkableCount(), free);
}

TEST_F(WalledRoom, GridGraph_UpdatesApplyBeforeTheNextSearch) {
    Wall({0.f, 0.5f}, {0.2f, 3.f});  // splits the room but for a gap at the bottom
    astar->Scan();
    Path path;
    const Vec2 left{-2.f, -1.5f}, right{2.f, -1.5f};
    ASSERT_TRUE(astar->SearchPath(left, right, path));

    auto& plug = Wall({0.f, -1.5f}, {0.2f, 1.2f});
    astar->UpdateGraphs(plug.GetComponent<BoxCollider2D>()->bounds());
    EXPECT_FALSE(astar->SearchPath(left, right, path)) << "the search saw the plug";

    plug.GetComponent<BoxCollider2D>()->SetEnabled(false);
    astar->UpdateGraphs(plug.GetComponent<BoxCollider2D>()->bounds());
    EXPECT_TRUE(astar->SearchPath(left, right, path));
}
