// Trigger pairs: the overlap state at the end of each step, from the contacts Box2D keeps.
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace platform {

using namespace physics_detail;

/// Overlap state of this step, from the contacts Box2D keeps between sensors and dynamic
/// bodies, tested exactly at the poses the step ended with.
void PhysicsWorld::Impl::CollectTriggers() {
    triggers.BeginStep();
    for (b2Contact* k = world->GetContactList(); k; k = k->GetNext()) {
        b2Fixture* fa = k->GetFixtureA();
        b2Fixture* fb = k->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) continue;
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (!a || !b || a->IsDying() || b->IsDying() || !ShouldCollide(fa, fb)) continue;
        if (!ShapesOverlap(*fa->GetShape(), fa->GetBody()->GetTransform(), *fb->GetShape(),
                           fb->GetBody()->GetTransform()))
            continue;
        triggers.Add(*a, *b);
    }
    triggers.EndStep();
}

}  // namespace platform
