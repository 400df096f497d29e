// The destination follower: the agent's destination stays on its target.
#include "WalledRoom.h"
#include "platform/Objects.h"
#include "platform/pathfinding/AIDestinationSetter.h"

using namespace platform;
using namespace platform::pathfinding;
using testing_support::WalledRoom;

TEST_F(WalledRoom, AIDestinationSetter_KeepsTheDestinationOnTheTarget) {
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
