// Agents with real bodies in a walled room: walking round walls, slowing at the end, stopping
// where there is no way, re-planning around a newly blocked gap, leaving a body alone, facing
// their travel.
#include <algorithm>
#include <vector>

#include "WalledRoom.h"

using namespace platform;
using namespace platform::pathfinding;
using testing_support::WalledRoom;

TEST_F(WalledRoom, AIPath_WalksRoundAWallAndReachesTheEnd) {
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

/// The slowdown near the end is over the whole way left, corners included: an agent slows only
/// once all of it is shorter than the slowdown distance, however short its next leg is.
TEST_F(WalledRoom, AIPath_SlowsDownOverTheWholeWayLeft) {
    Wall({0.f, -0.5f}, {0.2f, 3.f});  // the way over is a gap at the top
    astar->Scan();
    AIPath& ai = Agent({-0.6f, -1.5f});
    ai.destination = Vec3(0.6f, -1.5f, 0.f);
    ai.canSearch = false;
    ai.canMove = false;  // it steers where it stands
    ai.SearchPath();
    const auto& points = ai.path().vectorPath;
    ASSERT_GE(points.size(), 4u) << "up, over and down";
    std::vector<float> legs;
    float way = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        legs.push_back(Vec2::Distance(points[i - 1], points[i]));
        way += legs.back();
    }
    ASSERT_GT(legs.front(), ai.pickNextWaypointDist) << "the first corner is the one it heads to";
    struct Case {
        const char* name;
        float slowdown;
        float speed;  // expected, in units of maxSpeed
    } cases[] = {
        {"the way is far longer", way * 0.5f, 1},
        {"longer than the next leg alone", (legs.front() + way) * 0.5f, 1},
        {"longer than all but the last leg", way - legs.back() * 0.5f, 1},
        {"the whole way is shorter", way * 1.25f, 0.8f},
        {"the whole way is far shorter", way * 4, 0.25f},
    };
    for (const Case& c : cases) {
        ai.slowdownDistance = c.slowdown;
        Step(1, 0.02);  // one physics step
        EXPECT_NEAR(ai.desiredVelocity().Length(), c.speed * ai.maxSpeed, 1e-4f) << c.name;
    }
}

TEST_F(WalledRoom, AIPath_UnreachableDestinationLeavesItStopped) {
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

TEST_F(WalledRoom, AIPath_ReplansAroundANewlyBlockedGap) {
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

TEST_F(WalledRoom, AIPath_SearchesAtOnceOnlyWhenItsWayAheadIsBlocked) {
    // No periodic search within the test: only a block on the path ahead makes it search.
    struct Case {
        const char* name;
        Vec2 plug;
        int searches;
    } cases[] = {
        {"ahead: the bottom gap it is heading for", {0.f, -1.5f}, 1},
        {"behind: the corner it has passed", {-2.5f, -0.5f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& divider = Wall({0.f, 0.f}, {0.2f, 2.f});  // gaps at the top and at the bottom
        astar->Scan();
        AIPath& ai = Agent({-2.f, -1.5f});
        ai.repathRate = 1000;
        ai.destination = Vec3(2.f, -1.5f, 0.f);
        int searches = 0;
        ai.onSearchPath.AddListener([&searches] { ++searches; });
        Step(10);
        ASSERT_TRUE(ai.hasPath());
        searches = 0;
        SceneObject& plug = Wall(c.plug, {0.2f, 1.2f});
        astar->UpdateGraphs(plug.GetComponent<platform::BoxCollider2D>()->bounds());
        Step(3);
        EXPECT_EQ(searches, c.searches);
        float highest = -10;
        const bool reached = engine.StepUntil(
            [&] {
                highest = std::max(highest, At(ai).y);
                return ai.reachedEndOfPath();
            },
            900, 1.0 / 60);
        EXPECT_TRUE(reached);
        if (c.searches > 0) {
            EXPECT_GT(highest, 1.f) << "took the top gap";
        }
        for (SceneObject* o : {&divider, &plug, &ai.sceneObject()}) platform::Destroy(*o);
        Step(1);
    }
}

TEST_F(WalledRoom, AIPath_WithoutPermissionLeavesTheBodyAlone) {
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

TEST_F(WalledRoom, AIPath_TurnsToFaceItsTravel) {
    astar->Scan();
    struct Case {
        float rotationSpeed;
        int frames;
        float expected;
    } cases[] = {
        {0.f, 2, -90.f},    // at once: local up along +x
        {90.f, 30, -45.f},  // half a second at 90 degrees per second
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

namespace {
/// Counts the moves the transforms it watches report.
class MoveCounter : public platform::TransformWatcher {
public:
    void TransformMoved(SceneObject&) override { ++moves; }
    int moves = 0;
};
}  // namespace

/// Once it faces its travel an agent leaves its angle alone: on a straight its object reports
/// one move a step (its body carrying it on), not a second for an angle set to what it was.
TEST_F(WalledRoom, AIPath_FacingItsTravelSetsNoAngleAgain) {
    astar->Scan();
    for (float rotationSpeed : {0.f, 720.f}) {
        AIPath& ai = Agent({-2.f, 0.25f});
        ai.rotationSpeed = rotationSpeed;
        ai.destination = Vec3(2.5f, 0.25f, 0.f);
        Step(10, 0.02);  // under way and turned
        ASSERT_NEAR(ai.transform().rotationZ(), -90.f, 0.01f) << rotationSpeed;
        MoveCounter counter;
        ai.transform().AddWatcher(counter);
        Step(20, 0.02);  // one physics step a frame, still on the straight
        EXPECT_EQ(counter.moves, 20) << rotationSpeed;
        EXPECT_FLOAT_EQ(ai.transform().rotationZ(), -90.f) << rotationSpeed;
        EXPECT_GT(At(ai).x, -1.f) << "it walked on";
        Destroy(ai.sceneObject());
        Step();
    }
}

// A goal on a node that a wall's margin blocks, in free space beside the wall (a rival
// standing against it): the path goes on from the free node to the point itself, and a
// walker ends well within a body's reach of it. Points inside the wall, behind it, or on a
// node blocked by hand with nothing there keep ending on the nearest free node.
TEST_F(WalledRoom, AstarPath_GoalBesideAWallEndsOnThePointWhenItIsFree) {
    Wall({0.f, 0.f}, {0.4f, 2.f});  // faces at x = -0.2 and 0.2
    grid->SetWalkable({10, 7}, false);
    astar->Scan();
    grid->SetWalkable({10, 7}, false);  // by hand: the scan found it free
    ASSERT_FALSE(grid->IsWalkable(grid->NodeAt({0.45f, 0.f})));

    struct Case {
        Vec2 goal;
        bool endsOnPoint;
    } cases[] = {
        {{0.45f, 0.f}, true},    // 0.25 from the face, the node beside is 0.3 away
        {{-0.42f, 0.3f}, true},  // the other face
        {{0.1f, 0.f}, false},    // inside the wall
        {grid->NodePosition({10, 7}) + Vec2(0.05f, 0), false},
    };
    Path path;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "goal " << c.goal.x << ", " << c.goal.y);
        ASSERT_TRUE(astar->SearchPath({-2.5f, -1.5f}, c.goal, path));
        const Vec2 end = path.vectorPath.back();
        if (c.endsOnPoint) {
            EXPECT_EQ(end, c.goal);
            // The last leg starts on a free node's centre.
            const Vec2 before = path.vectorPath[path.vectorPath.size() - 2];
            EXPECT_TRUE(grid->IsWalkable(grid->NodeAt(before)));
            EXPECT_EQ(grid->NodePosition(grid->NodeAt(before)), before);
        } else {
            EXPECT_TRUE(grid->IsWalkable(grid->NodeAt(end)));
            EXPECT_EQ(grid->NodePosition(grid->NodeAt(end)), end);
        }
    }

    AIPath& ai = Agent({-2.f, -1.5f});
    ai.destination = Vec3(0.45f, 0.f, 0.f);
    ASSERT_TRUE(engine.StepUntil([&] { return ai.reachedEndOfPath(); }, 600, 1.0 / 60));
    EXPECT_LT(Vec2::Distance(At(ai), {0.45f, 0.f}), 0.2f);
}
