// Grid graphs scanned and updated from real colliders.
#include <algorithm>
#include <functional>
#include <vector>

#include "WalledRoom.h"

using namespace platform;
using namespace platform::pathfinding;
using testing_support::WalledRoom;

TEST_F(WalledRoom, GridGraph_ScanBlocksNodesUnderObstaclesOnTheMask) {
    Wall({-1.5f, 0.f}, {0.4f, 0.4f});    // on the mask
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

namespace {

std::vector<bool> Walkability(const GridGraph& g) {
    std::vector<bool> out;
    for (int y = 0; y < g.depth(); ++y)
        for (int x = 0; x < g.width(); ++x) out.push_back(g.IsWalkable({x, y}));
    return out;
}

}  // namespace

/// What a fresh graph with the room's settings finds now.
class ScannedRoom : public WalledRoom {
protected:
    std::vector<bool> FreshScan() {
        GridGraph fresh;
        fresh.SetDimensions(grid->width(), grid->depth(), grid->nodeSize());
        fresh.obstacleLayerMask = grid->obstacleLayerMask;
        fresh.collisionDiameter = grid->collisionDiameter;
        fresh.Scan();
        return Walkability(fresh);
    }
};

TEST_F(ScannedRoom, GridGraph_ScanAheadChangesTheGraphOnlyOnceWhole) {
    Wall({-1.5f, 0.f}, {0.4f, 0.4f});
    Wall({1.f, 1.f}, {1.2f, 0.3f});
    const int nodes = grid->nodeCount();
    int calls = 0;
    while (!grid->ScanAhead(10)) {
        ++calls;
        EXPECT_EQ(grid->WalkableCount(), nodes) << "half a scan never shows";
        ASSERT_LT(calls, 100);
    }
    EXPECT_EQ(calls, (nodes + 9) / 10 - 1);
    EXPECT_LT(grid->WalkableCount(), nodes);
    EXPECT_EQ(Walkability(*grid), FreshScan());
    EXPECT_TRUE(grid->ScanAhead(10)) << "nothing changed: still whole";
}

TEST_F(ScannedRoom, GridGraph_ScanAheadStartsOverWhenAnObstacleChanges) {
    auto& box = Wall({-2.5f, -1.5f}, {0.4f, 0.4f});  // in the first rows scanned
    for (int i = 0; i < 4; ++i) ASSERT_FALSE(grid->ScanAhead(16));
    box.transform().SetPosition(Vec3(2.5f, 1.5f, 0.f));  // into the rows still to come
    Wall({-2.f, -1.5f}, {0.4f, 0.4f});                   // and a new one among those done
    while (!grid->ScanAhead(16)) {
    }
    EXPECT_EQ(Walkability(*grid), FreshScan());
    EXPECT_FALSE(grid->IsWalkable(grid->NodeAt({-2.1f, -1.6f})));
    EXPECT_TRUE(grid->IsWalkable(grid->NodeAt({-2.6f, -1.6f}))) << "the box's old place";
}

/// A scan is kept only while it is what a scan would find: every kind of change between two
/// scans must show in the second.
TEST_F(ScannedRoom, GridGraph_ScanAgainSeesEveryChange) {
    struct Case {
        const char* change;
        std::function<void(SceneObject& box)> apply;
        bool movesTheBlock = true;  // else the scan must undo it
    };
    const Case cases[] = {
        {"moved", [](SceneObject& b) { b.transform().SetPosition(Vec3(1.f, 0, 0)); }},
        {"resized",
         [](SceneObject& b) {
             b.GetComponent<BoxCollider2D>()->SetSize({2.f, 2.f});
         }},
        {"switched off", [](SceneObject& b) { b.SetActive(false); }},
        {"destroyed this frame", [](SceneObject& b) { Destroy(b); }},
        {"another added",
         [this](SceneObject&) {
             Wall({1.5f, 1.f}, {0.4f, 0.4f});
         }},
        {"mask changed", [this](SceneObject&) { grid->obstacleLayerMask = 0; }},
        {"diameter changed", [this](SceneObject&) { grid->collisionDiameter = 2; }},
        {"node set by hand",
         [this](SceneObject&) {
             grid->SetWalkable({0, 0}, false);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        grid->obstacleLayerMask = 1u << testing_support::kWallLayer;
        grid->collisionDiameter = 0.8f;
        auto& box = Wall({-1.5f, 0.f}, {0.4f, 0.4f});
        Step();
        astar->Scan();
        const auto before = Walkability(*grid);
        c.apply(box);
        astar->Scan();
        EXPECT_EQ(Walkability(*grid), FreshScan());
        EXPECT_EQ(Walkability(*grid) != before, c.movesTheBlock);
        Destroy(box);
        Step();
    }
}

/// Traps of every shape moving through the room and past its walls, each asking for an update
/// over its bounds after every move: after each frame's flush the graph is what a fresh scan
/// finds, the nodes they leave behind freed and those they cover now blocked.
TEST_F(ScannedRoom, GridGraph_UpdatesKeepTheGraphAsAFreshScanFindsIt) {
    Wall({0.f, 0.5f}, {0.2f, 2.f});  // a wall in the middle for them to cross
    astar->Scan();
    auto& saw = Wall({-2.6f, -1.4f}, {0.5f, 0.5f});
    saw.GetComponent<BoxCollider2D>()->SetTrigger(true);
    auto& bar = Wall({2.4f, -1.f}, {1.4f, 0.2f});
    auto& ball = SceneObject::Create("ball");
    ball.layer = testing_support::kWallLayer;
    ball.AddComponent<CircleCollider2D>().SetRadius(0.35f);
    struct Trap {
        SceneObject* object;
        Vec2 from, step;
        float turn;  // degrees a frame
    } traps[] = {
        {&saw, {-2.6f, -1.4f}, {0.11f, 0.07f}, 0},
        {&bar, {2.4f, -1.f}, {-0.09f, 0.05f}, 7},
        {&ball, {-1.f, 1.6f}, {0.06f, -0.1f}, 0},
    };
    for (int frame = 0; frame < 45; ++frame) {
        for (const Trap& t : traps) {
            t.object->transform().SetPosition(t.from + t.step * static_cast<float>(frame));
            t.object->transform().SetLocalEulerAngles({0, 0, t.turn * frame});
            astar->UpdateGraphs(t.object->GetComponent<Collider2D>()->bounds());
        }
        Step();
        ASSERT_EQ(Walkability(*grid), FreshScan()) << "frame " << frame;
    }
    EXPECT_GT(grid->ChangedNodeCount(), 0) << "the traps block nodes where they stand";
    // Two of them park and ask no more while the ball rolls back: what they block stays so.
    for (int frame = 0; frame < 10; ++frame) {
        ball.transform().SetPosition(Vec2{1.7f, -2.9f} -
                                     Vec2{0.06f, -0.1f} * static_cast<float>(frame));
        astar->UpdateGraphs(ball.GetComponent<Collider2D>()->bounds());
        Step();
        ASSERT_EQ(Walkability(*grid), FreshScan()) << "parked, frame " << frame;
    }
}
