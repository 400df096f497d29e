// Rays and overlap queries against the simulation as last synced.
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <bit>

#include "platform/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody2D.h"

namespace platform {

namespace physics_detail {
namespace {
// The same tolerance Box2D's own overlap test uses; GJK leaves about 1e-8 between shapes that
// overlap.
constexpr float kOverlapTolerance = 10 * b2_epsilon;

/// Whether one of `a`'s edges has every corner of `b` beyond it: a separating axis.
bool AnEdgeSeparates(const b2PolygonShape& a, const b2Transform& xa, const b2PolygonShape& b,
                     const b2Transform& xb) {
    for (int i = 0; i < a.m_count; ++i) {
        const b2Vec2 n = b2Mul(xa.q, a.m_normals[i]);
        const b2Vec2 v = b2Mul(xa, a.m_vertices[i]);
        float nearest = b2_maxFloat;
        for (int j = 0; j < b.m_count; ++j)
            nearest = std::min(nearest, b2Dot(n, b2Mul(xb, b.m_vertices[j]) - v));
        if (nearest > kOverlapTolerance) return true;
    }
    return false;
}

bool Inside(const b2PolygonShape& p, const b2Transform& xp, b2Vec2 point) {
    for (int i = 0; i < p.m_count; ++i)
        if (b2Dot(b2Mul(xp.q, p.m_normals[i]), point - b2Mul(xp, p.m_vertices[i])) >
            kOverlapTolerance)
            return false;
    return true;
}

}  // namespace

bool ShapesOverlap(const b2Shape& a, const b2Transform& xa, const b2Shape& b,
                   const b2Transform& xb) {
    // Box2D's distance routine (GJK) may stop on a repeated support point when one shape lies
    // deep inside a larger one and report a gap that is not there (a query box over a whole
    // maze missed walls wholly inside it). Two polygons are settled by their edges instead,
    // and a circle whose centre lies inside a polygon overlaps it.
    const bool polyA = a.GetType() == b2Shape::e_polygon, polyB = b.GetType() == b2Shape::e_polygon;
    if (polyA && polyB) {
        const auto& pa = static_cast<const b2PolygonShape&>(a);
        const auto& pb = static_cast<const b2PolygonShape&>(b);
        return !AnEdgeSeparates(pa, xa, pb, xb) && !AnEdgeSeparates(pb, xb, pa, xa);
    }
    if (polyA && b.GetType() == b2Shape::e_circle &&
        Inside(static_cast<const b2PolygonShape&>(a), xa,
               b2Mul(xb, static_cast<const b2CircleShape&>(b).m_p)))
        return true;
    if (polyB && a.GetType() == b2Shape::e_circle &&
        Inside(static_cast<const b2PolygonShape&>(b), xb,
               b2Mul(xa, static_cast<const b2CircleShape&>(a).m_p)))
        return true;
    b2DistanceInput in;
    in.proxyA.Set(&a, 0);
    in.proxyB.Set(&b, 0);
    in.transformA = xa;
    in.transformB = xb;
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    float ra = a.GetType() == b2Shape::e_circle ? a.m_radius : 0.f;
    float rb = b.GetType() == b2Shape::e_circle ? b.m_radius : 0.f;
    return out.distance < ra + rb + kOverlapTolerance;
}

}  // namespace physics_detail

using namespace physics_detail;

int PhysicsWorld::Impl::Query(const b2Shape& shape, const b2Transform& xf, uint32_t mask,
                              std::vector<Collider2D*>& results, bool firstOnly) {
    SyncPending();
    results.clear();
    struct Callback final : b2QueryCallback {
        const b2Shape* shape;
        const b2Transform* xf;
        uint32_t mask;
        std::vector<Collider2D*>* out;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = ColliderOf(f);
            // Box2D reports fattened boxes: confirm each candidate.
            if (c && !c->IsDying() && InMask(mask, c->sceneObject().layer) &&
                ShapesOverlap(*f->GetShape(), f->GetBody()->GetTransform(), *shape, *xf))
                out->push_back(c);
            return true;
        }
    } cb;
    cb.shape = &shape;
    cb.xf = &xf;
    cb.mask = mask;
    cb.out = &results;
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    world->QueryAABB(&cb, box);
    auto byId = [](const Collider2D* a, const Collider2D* b) {
        return a->physicsId_ < b->physicsId_;
    };
    if (firstOnly && results.size() > 1) {
        Collider2D* first = *std::min_element(results.begin(), results.end(), byId);
        results.assign(1, first);
    } else {
        std::sort(results.begin(), results.end(), byId);
    }
    return static_cast<int>(results.size());
}

RayHit PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    RayHit hit;
    Raycast(origin, direction, distance, layerMask, hit);
    return hit;
}

namespace {
/// The ends of the ray every cast uses, so that the shapes' maths gives the same fractions;
/// false for a ray of no length. `distance` already capped at kLongestRay.
bool RayEnds(Vec2 origin, Vec2 direction, float distance, b2Vec2& p1, b2Vec2& p2) {
    const float len = direction.Length();
    if (!(len > 0) || !(distance > 0)) return false;
    p1 = B2(origin), p2 = B2(origin + direction * (distance / len));
    return !((p2 - p1).LengthSquared() <= 0);
}

/// The box around the ray from p1 to p2 at its full length, as the ray's reach is taken.
b2AABB FullReach(b2Vec2 p1, b2Vec2 p2) {
    const b2Vec2 end = p1 + 1.0f * (p2 - p1);
    b2AABB reach;
    reach.lowerBound = b2Min(p1, end);
    reach.upperBound = b2Max(p1, end);
    return reach;
}
}  // namespace

void PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                           RayHit& hit) {
    impl_->SyncPending();
    distance = std::min(distance, kLongestRay);
    b2Vec2 p1, p2;
    if (!RayEnds(origin, direction, distance, p1, p2)) return Impl::ClearHit(hit);
    impl_->CastRay(p1, p2, distance, layerMask, impl_->BodyFixtures(), hit);
}

void PhysicsWorld::Raycasts(Vec2 origin, std::span<const Vec2> directions, float distance,
                            uint32_t layerMask, std::span<RayHit> hits) {
    impl_->SyncPending();
    distance = std::min(distance, kLongestRay);
    const size_t n = std::min(directions.size(), hits.size());
    // Every ray's reach lies inside the box around all of them at full length: the bodies
    // whose boxes lie clear of it are left out once, not by each ray.
    auto& ends = impl_->rayEnds;
    ends.resize(n);
    b2AABB all;
    all.lowerBound.Set(INFINITY, INFINITY);
    all.upperBound.Set(-INFINITY, -INFINITY);
    for (size_t i = 0; i < n; ++i) {
        Impl::RayEnd& e = ends[i];
        e.cast = RayEnds(origin, directions[i], distance, e.p1, e.p2);
        if (e.cast) all.Combine(FullReach(e.p1, e.p2));
    }
    std::vector<Impl::BodyFixture>& near = impl_->nearBodies;
    near.clear();
    for (const auto& body : impl_->BodyFixtures())
        if (b2TestOverlap(all, body.box)) near.push_back(body);
    for (size_t i = 0; i < n; ++i) {
        if (ends[i].cast)
            impl_->CastRay(ends[i].p1, ends[i].p2, distance, layerMask, near, hits[i]);
        else
            Impl::ClearHit(hits[i]);
    }
}

void PhysicsWorld::Impl::CastRay(b2Vec2 p1, b2Vec2 p2, float distance, uint32_t layerMask,
                                 std::span<const BodyFixture> bodyFixtures, RayHit& hit) {
    // Static fixtures through the ray grid of each layer in the mask; the fixtures of bodies
    // one by one. Each candidate is tested against the ray as shortened by the nearest hit so
    // far, as Box2D's own ray cast does.
    struct Callback {
        const RayGrid* tree = nullptr;
        uint32_t mask;
        b2Fixture* best = nullptr;
        b2Vec2 point, normal;
        float fraction = 1;
        float Test(b2Fixture* f, const b2RayCastInput& input) {
            Collider2D* c = ColliderOf(f);
            if (!c || c->IsDying() || !InMask(mask, c->sceneObject().layer))
                return input.maxFraction;
            b2RayCastOutput out;
            if (!f->RayCast(&out, input, 0)) return input.maxFraction;
            best = f, fraction = out.fraction, normal = out.normal;
            point = (1.0f - out.fraction) * input.p1 + out.fraction * input.p2;
            return out.fraction;  // keep looking for nearer hits only
        }
        float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
            return Test(static_cast<b2Fixture*>(tree->GetUserData(proxyId)), input);
        }
    } cb;
    cb.mask = layerMask;
    b2RayCastInput input;
    input.p1 = p1;
    input.p2 = p2;
    input.maxFraction = 1.0f;
    for (uint32_t layers = layerMask; layers; layers &= layers - 1) {
        const int layer = std::countr_zero(layers);  // lowest first
        cb.tree = &rayIndex[layer];
        input.maxFraction = cb.best ? cb.fraction : 1.0f;
        rayIndex[layer].RayCast(&cb, input);
    }
    for (const auto& body : bodyFixtures) {
        input.maxFraction = cb.best ? cb.fraction : 1.0f;
        const b2Vec2 end = p1 + input.maxFraction * (p2 - p1);
        b2AABB reach;
        reach.lowerBound = b2Min(p1, end);
        reach.upperBound = b2Max(p1, end);
        if (b2TestOverlap(reach, body.box)) cb.Test(body.fixture, input);
    }
    if (!cb.best) return ClearHit(hit);
    FillHit(hit, cb.best, cb.point, cb.normal, cb.fraction, distance);
}

void PhysicsWorld::Impl::FillHit(RayHit& hit, b2Fixture* f, b2Vec2 point, b2Vec2 normal,
                                 float fraction, float distance) {
    Collider2D* c = ColliderOf(f);
    Rigidbody2D* rb = CarrierOf(Rec(*c));
    SceneObject* object = rb ? &rb->sceneObject() : &c->sceneObject();
    hit.hit = true;
    hit.point = V2(point);
    hit.normal = V2(normal);
    hit.fraction = fraction;
    hit.distance = fraction * distance;
    // Rays in a row mostly meet the same collider: its references stay as they are.
    if (hit.collider.get() != c) hit.collider = c;
    if (hit.rigidbody.get() != rb) hit.rigidbody = rb;
    if (hit.hitObject.get() != object) hit.hitObject = object;
}

void PhysicsWorld::Impl::ClearHit(RayHit& hit) {
    hit.hit = false;
    hit.point = hit.normal = Vec2{};
    hit.distance = hit.fraction = 0;
    if (hit.collider.get()) hit.collider = nullptr;
    if (hit.rigidbody.get()) hit.rigidbody = nullptr;
    if (hit.hitObject.get()) hit.hitObject = nullptr;
}

namespace {
b2CircleShape QueryCircle(float radius) {
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 0.f);
    return circle;
}
b2PolygonShape QueryBox(Vec2 size) {
    b2PolygonShape box;
    box.SetAsBox(std::max(size.x * 0.5f, 1e-6f), std::max(size.y * 0.5f, 1e-6f));
    return box;
}
b2Transform At(Vec2 center) {
    return b2Transform(B2(center), b2Rot(0));
}
}  // namespace

int PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask,
                                   std::vector<Collider2D*>& results) {
    return impl_->Query(QueryCircle(radius), At(center), layerMask, results, false);
}

int PhysicsWorld::OverlapBoxAll(Vec2 center, Vec2 size, uint32_t layerMask,
                                std::vector<Collider2D*>& results) {
    return impl_->Query(QueryBox(size), At(center), layerMask, results, false);
}

Collider2D* PhysicsWorld::OverlapCircle(Vec2 center, float radius, uint32_t layerMask) {
    auto& s = impl_->scratch;
    return impl_->Query(QueryCircle(radius), At(center), layerMask, s, true) ? s[0] : nullptr;
}

Collider2D* PhysicsWorld::OverlapBox(Vec2 center, Vec2 size, uint32_t layerMask) {
    auto& s = impl_->scratch;
    return impl_->Query(QueryBox(size), At(center), layerMask, s, true) ? s[0] : nullptr;
}

}  // namespace platform
