/*
 * Checks that a start zone switches on its timer and destroys itself when the first character
 * leaves it, for a player and for a bot alike.
 */
#include "player/StartZone.h"

#include "../platform/physics/PhysicsScene.h"

namespace {

using namespace testing_support;

class StartZoneTest : public EngineTest {};

TEST_F(StartZoneTest, FirstCharacterToLeaveStartsTheTimerAndTheZoneGoes) {
    for (int layer : {kPlayerLayer, kBotsLayer}) {
        SCOPED_TRACE(layer);
        auto& timer = platform::SceneObject::Create("Timer");
        timer.SetActive(false);
        auto& zoneCollider = MakeZone("Start Zone", {0, 0}, {2, 2});
        auto& zone = zoneCollider.sceneObject().AddComponent<game::StartZone>();
        zone.timer = timer;
        // Reads as null after the zone has destroyed itself, which is how the test sees that it is
        // gone.
        platform::Ref<platform::SceneObject> zoneObject = zoneCollider.sceneObject();
        platform::Rigidbody2D& leaver = MakeCharacter("Leaver", {0, 0}, 0.2f, layer);
        platform::Rigidbody2D& stayer = MakeCharacter("Stayer", {0.3f, 0}, 0.2f, layer);
        Step(5, 1.0 / 30);
        EXPECT_FALSE(timer.activeSelf());  // entering or staying starts nothing
        // At speed 6 the leaver covers about 3 units in 15 frames and is out of the zone, while
        // the stayer is still inside.
        leaver.SetVelocity({6, 0});
        Step(15, 1.0 / 30);
        EXPECT_TRUE(timer.activeSelf());
        EXPECT_FALSE(zoneObject);
        for (auto* o : {&timer, &leaver.sceneObject(), &stayer.sceneObject()})
            platform::Destroy(*o);
        Step();
    }
}

}  // namespace
