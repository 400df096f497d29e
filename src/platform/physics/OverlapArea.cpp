#include "platform/physics/OverlapArea.h"

#include <box2d/b2_circle_shape.h>

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace platform {

using namespace physics_detail;

void OverlapArea::Gather(Vec2 min, Vec2 max, uint32_t layerMask) {
    PhysicsWorld& world = PhysicsWorld::Get();
    PhysicsWorld::Impl& impl = *world.impl_;
    impl.SyncPending();
    lo_ = min;
    hi_ = max;
    mask_ = layerMask;
    gathered_.clear();
    // The broad phase walked as the world's own box query walks it, keeping each proxy's box:
    // a test then takes a candidate exactly when that query would have reported it.
    struct Gatherer {
        b2BroadPhase* broadPhase;
        uint32_t mask;
        std::vector<Candidate>* out;
        bool QueryCallback(int32 proxyId) {
            auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
            b2Fixture* f = proxy->fixture;
            Collider2D* c = ColliderOf(f);
            if (c && !c->IsDying() && InMask(mask, c->sceneObject().layer)) {
                const b2AABB& fat = broadPhase->GetFatAABB(proxyId);
                b2AABB own;
                f->GetShape()->ComputeAABB(&own, f->GetBody()->GetTransform(), 0);
                // Far beyond the rounding of the exact test, far inside Box2D's fattening.
                constexpr float kMargin = 1e-3f;
                const b2Vec2 m(kMargin, kMargin);
                out->push_back({V2(fat.lowerBound), V2(fat.upperBound), V2(own.lowerBound - m),
                                V2(own.upperBound + m), f, c});
            }
            return true;
        }
    } gatherer{&impl.BroadPhase(), layerMask, &gathered_};
    b2AABB area;
    area.lowerBound = B2(min);
    area.upperBound = B2(max);
    impl.BroadPhase().Query(&gatherer, area);
}

Collider2D* OverlapArea::OverlapCircle(Vec2 center, float radius) const {
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 0.f);
    const b2Transform xf(B2(center), b2Rot(0));
    b2AABB box;
    circle.ComputeAABB(&box, xf, 0);
    const bool inside = lo_.x <= box.lowerBound.x && lo_.y <= box.lowerBound.y &&
                        box.upperBound.x <= hi_.x && box.upperBound.y <= hi_.y;
    if (!inside) return PhysicsWorld::Get().OverlapCircle(center, radius, mask_);
    // The first in collider order, as the world's query answers.
    Collider2D* first = nullptr;
    for (const Candidate& k : gathered_) {
        b2AABB fat, own;
        fat.lowerBound = B2(k.lo);
        fat.upperBound = B2(k.hi);
        own.lowerBound = B2(k.near);
        own.upperBound = B2(k.far);
        // A shape whose box lies clear of the circle's cannot touch it: the exact test is
        // spared. The broad-phase box decides what the world's query would have tried.
        if (!b2TestOverlap(own, box) || !b2TestOverlap(fat, box)) continue;
        if (first && first->physicsId_ < k.collider->physicsId_) continue;
        if (ShapesOverlap(*k.fixture->GetShape(), k.fixture->GetBody()->GetTransform(), circle, xf))
            first = k.collider;
    }
    return first;
}

}  // namespace platform
