// Agents on a scanned grid with real physics bodies: walking round walls, stopping where there
// is no way, re-planning around a newly blocked gap, following a target, facing their travel.
#include <cmath>

#include "EngineFixture.h"
#include "platform/pathfinding/AIDestinationSetter.h"
#include "platform/pathfinding/AIPath.h"
#include "platform/pathfinding/AstarPath.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

using namespace platform;
using namespace platform::pathfinding;
using testing_support::EngineTest;

namespace {

constexpr int kWallLayer = 8;

/// A 6 x 4 unit room (12 x 8 nodes of half a unit) with walls round it and a wall down the
/// middle; the middle wall's extent is up to each test.
class AgentScene : public EngineTest {
protected:
    AgentScene() {
        astar = &SceneObject::Create("A*").AddComponent<AstarPath>();
        grid = &astar->AddGraph<GridGraph>();
        grid->SetDimensions(12, 8, 0.5f);
        grid->obstacleLayerMask = 1u << kWallLayer;
        grid->collisionDiameter = 0.8f;
        Wall({-3.2f, 0}, {0.4f, 4.8f});
        Wall({3.2f, 0}, {0.4f, 4.8f});
        Wall({0, -2.2f}, {6.8f, 0.4f});
        Wall({0, 2.2f}, {6.8f, 0.4f});
    }

    SceneObject& Wall(Vec2 centre, Vec2 size, int layer = kWallLayer) {
        auto& o = SceneObject::Create("wall");
        o.layer = layer;
        o.transform().SetPosition(centre);
        o.AddComponent<BoxCollider2D>().SetSize(size);
        return o;
    }

    AIPath& Agent(Vec2 at) {
        auto& o = SceneObject::Create("agent");
        o.transform().SetPosition(at);
        body = &o.AddComponent<Rigidbody2D>();
        body->SetFreezeRotation(true);
        o.AddComponent<CircleCollider2D>().SetRadius(0.2f);
        auto& ai = o.AddComponent<AIPath>();
        ai.maxSpeed = 2.f;
        return ai;
    }

    static Vec2 At(const AIPath& ai) { return ai.transform().position().xy(); }

    AstarPath* astar = nullptr;
    GridGraph* grid = nullptr;
    Rigidbody2D* body = nullptr;
};

}  // namespace

TEST_F(AgentScene, AIPath_ScanBlocksNodesUnderObstaclesOnTheMask) {
    Wall({-1.5f, 0.f}, {0.4f, 0.4f});                        // on the mask
    Wall({1.5f, 0.f}, {0.4f, 0.4f}, 3);                      // another layer: ignored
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

TEST_F(AgentScene, AIPath_UpdateInBoundsFollowsAMovingObstacle) {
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

TEST_F(AgentScene, AIPath_WalksRoundAWallAndReachesTheEnd) {
    Wall({0.f, -0.5f}, {0.2f, 3.f});  // the way over is a gap at the top
    astar->Scan();
    AIPath& ai = Agent({-2.f, -1.5f});
    ai.destination = Vec3(2.f, -1.5f, 0.f);
    float highest = -10;
    bool reached = engine.StepUntil(
        [&] {
            highest = std::max(highest, At(ai).y);
            return ai.reachedEndOfPath();
        },
        600, 1.0 / 60);
    ASSERT_TRUE(reached);
    EXPECT_LE(Vec2::Distance(At(ai), {2.f, -1.5f}), ai.endReachedDistance + 1e-4f);
    EXPECT_GT(highest, 1.f) << "went through the gap";
    Step(30);
    EXPECT_TRUE(ai.reachedEndOfPath());
    EXPECT_LT(body->velocity().Length(), 0.05f) << "stays put at the end";
}

TEST_F(AgentScene, AIPath_UnreachableDestinationLeavesItStopped) {
    Wall({0.f, 0.f}, {0.2f, 4.f});  // splits the room in two
    astar->Scan();
    AIPath& ai = Agent({-2.f, -1.5f});
    ai.destination = Vec3(2.f, -1.5f, 0.f);
    Step(120);
    EXPECT_FALSE(ai.hasPath());
    EXPECT_FALSE(ai.reachedEndOfPath());
    EXPECT_LT(Vec2::Distance(At(ai), {-2.f, -1.5f}), 0.01f);
    EXPECT_LT(body->velocity().Length(), 1e-4f);
}

TEST_F(AgentScene, AIPath_ReplansAroundANewlyBlockedGap) {
    Wall({0.f, 0.f}, {0.2f, 2.f});  // gaps at the top and at the bottom
    astar->Scan();
    AIPath& ai = Agent({-2.f, -1.5f});
    ai.destination = Vec3(2.f, -1.5f, 0.f);
    Step(20);
    ASSERT_TRUE(ai.hasPath());
    auto& plug = Wall({0.f, -1.5f}, {0.2f, 1.2f});  // closes the bottom gap it is heading for
    astar->UpdateGraphs(plug.GetComponent<BoxCollider2D>()->bounds());
    float highest = -10;
    bool reached = engine.StepUntil(
        [&] {
            highest = std::max(highest, At(ai).y);
            return ai.reachedEndOfPath();
        },
        900, 1.0 / 60);
    EXPECT_TRUE(reached);
    EXPECT_GT(highest, 1.f) << "took the top gap";
}

TEST_F(AgentScene, AIPath_WithoutPermissionLeavesTheBodyAlone) {
    astar->Scan();
    AIPath& ai = Agent({-2.f, 0.f});
    ai.destination = Vec3(2.f, 0.f, 0.f);
    Step(10);
    ai.canMove = false;
    body->SetVelocity({0.f, 0.5f});
    Step(5);
    EXPECT_NEAR(body->velocity().x, 0.f, 1e-5f);
    EXPECT_NEAR(body->velocity().y, 0.5f, 1e-5f);

    ai.canMove = true;
    ai.maxSpeed = 0;  // a bot waiting: brakes to a stop
    Step(30);
    EXPECT_LT(body->velocity().Length(), 1e-4f);
}

TEST_F(AgentScene, AIPath_TurnsToFaceItsTravel) {
    astar->Scan();
    struct Case {
        float rotationSpeed;
        int frames;
        float expected;
    } cases[] = {
        {0.f, 2, -90.f},   // at once: local up along +x
        {90.f, 30, -45.f}, // half a second at 90 degrees per second
    };
    for (const Case& c : cases) {
        AIPath& ai = Agent({-2.f, 0.25f});
        ai.rotationSpeed = c.rotationSpeed;
        ai.destination = Vec3(2.5f, 0.25f, 0.f);
        Step(c.frames);
        EXPECT_NEAR(ai.transform().rotationZ(), c.expected, 4.f) << c.rotationSpeed;
        Destroy(ai.sceneObject());
        Step();
    }
}

TEST_F(AgentScene, AIDestinationSetter_KeepsTheDestinationOnTheTarget) {
    astar->Scan();
    AIPath& ai = Agent({-2.f, 0.f});
    auto& marker = SceneObject::Create("marker");
    marker.transform().SetPosition(Vec3(1.f, 1.f, 0.f));
    ai.sceneObject().AddComponent<AIDestinationSetter>().target = &marker;
    Step();
    EXPECT_EQ(ai.destination, Vec3(1.f, 1.f, 0.f));

    // Moved and searched for in the same step: the search already sees the new place.
    marker.transform().SetPosition(Vec3(2.f, -1.f, 0.f));
    ai.SearchPath();
    EXPECT_EQ(ai.destination, Vec3(2.f, -1.f, 0.f));
    ASSERT_TRUE(ai.hasPath());
    EXPECT_EQ(ai.path().vectorPath.back(), Vec2(2.f, -1.f));

    Destroy(marker);
    Step(2);
    EXPECT_EQ(ai.destination, Vec3(2.f, -1.f, 0.f)) << "a lost target leaves the destination";
}
