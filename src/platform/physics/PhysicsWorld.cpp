#include "platform/physics/PhysicsWorld.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TriggerTracker.h"

namespace platform {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// The same tolerance Box2D's own overlap test uses; GJK leaves about 1e-8 between shapes that
// overlap.
constexpr float kOverlapTolerance = 10 * b2_epsilon;
// Rays of "any length" still need an end point.
constexpr float kLongestRay = 1e6f;

b2Vec2 B2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 V2(b2Vec2 v) {
    return {v.x, v.y};
}
Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

b2BodyType B2Type(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            break;
    }
    return b2_staticBody;
}

Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

bool InMask(uint32_t mask, int layer) {
    return (mask >> (layer & 31)) & 1u;
}

/// Exact overlap of two placed shapes: circles by their radius, boxes without Box2D's polygon
/// skin, so that queries and triggers agree with `bounds()` and `ClosestPoint`. Touching counts.
bool Overlap(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb) {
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

struct BodyRecord {
    Rigidbody2D* rb = nullptr;  // owner; valid while registered (it unregisters when it dies)
    b2Body* body = nullptr;
    Vec2 pushedPosition;  // the transform's pose when the body last agreed with it
    float pushedRotation = 0;
    b2Vec2 bodyPosition{0, 0};  // the body's pose at that moment
    float bodyAngle = 0;
};

struct ColliderRecord {
    Collider2D* collider = nullptr;  // owner; valid while registered
    bool attached = false;           // false: waiting in the pending list
    int bodySlot = -1;               // record of the Rigidbody2D carrying it; -1: own body
    b2Body* ownBody = nullptr;       // static body of its own
    b2Fixture* fixture = nullptr;    // null while detached or too small to touch anything
    ColliderShape shape;             // in its body's frame, as last pushed
    Frame2D frame;                   // inputs `shape` and the own body's pose came from
    ColliderShape local;
    Vec2 ownPosition;
    float ownRotation = 0;
    uint64_t chain = 0;
    int layer = 0;
};

}  // namespace

struct PhysicsWorld::Impl final : b2ContactFilter, b2ContactListener {
    b2World world{b2Vec2(0, 0)};
    // Fixtures created since the last world step sit in Box2D's move buffer, which every
    // destroy scans: a maze carved with no step in between would make that quadratic.
    int unpairedFixtures = 0;
    void PairNewFixtures();
    std::vector<BodyRecord> bodies;
    std::vector<int> freeBodies;
    std::vector<ColliderRecord> colliders;
    std::vector<int> freeColliders;
    std::vector<Ref<Collider2D>> pending;
    std::array<uint32_t, 32> matrix;
    TriggerTracker triggers;
    uint32_t nextId = 1;
    long begins = 0, ends = 0;
    std::vector<Collider2D*> scratch;

    Impl() {
        matrix.fill(~0u);
        world.SetContactFilter(this);
        world.SetContactListener(this);
        world.SetAllowSleeping(false);
    }

    ~Impl() override {
        for (auto& b : bodies)
            if (b.rb) b.rb->slot_ = -1;
        for (auto& c : colliders)
            if (c.collider) c.collider->slot_ = -1;
    }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return InMask(matrix[ColliderOf(a)->sceneObject().layer & 31],
                      ColliderOf(b)->sceneObject().layer);
    }
    void BeginContact(b2Contact*) override { ++begins; }
    void EndContact(b2Contact*) override { ++ends; }

    BodyRecord& Body(const Rigidbody2D& rb) { return bodies[rb.slot_]; }
    ColliderRecord& Rec(const Collider2D& c) { return colliders[c.slot_]; }
    Rigidbody2D* CarrierOf(const ColliderRecord& rec) const {
        return rec.bodySlot >= 0 ? bodies[rec.bodySlot].rb : nullptr;
    }

    // Bodies.
    int EnsureBody(Rigidbody2D& rb);
    void UpdateEnabled(int slot);
    void ApplySettings(BodyRecord& br);
    void RefreshMass(BodyRecord& br);
    void PushBodyPose(BodyRecord& br);
    void ReleaseBody(Rigidbody2D& rb);
    void ForgetPairsOf(int bodySlot);

    // Colliders.
    ColliderShape BodyShape(const ColliderRecord& rec, const Rigidbody2D* rb) const;
    void CreateFixture(ColliderRecord& rec, b2Body* body);
    void SetFixtureShape(ColliderRecord& rec, const ColliderShape& shape, b2Body* body);
    void Attach(ColliderRecord& rec);
    void Detach(ColliderRecord& rec);
    void SyncCollider(ColliderRecord& rec);
    void SyncPending();
    void SyncAll();

    // Step.
    void WriteBack();
    void CollectTriggers();

    // Queries.
    int Query(const b2Shape& shape, const b2Transform& xf, uint32_t mask,
              std::vector<Collider2D*>& results, bool firstOnly);
};

// ---- bodies ----

int PhysicsWorld::Impl::EnsureBody(Rigidbody2D& rb) {
    if (rb.slot_ >= 0) return rb.slot_;
    int slot;
    if (!freeBodies.empty()) {
        slot = freeBodies.back();
        freeBodies.pop_back();
    } else {
        slot = static_cast<int>(bodies.size());
        bodies.emplace_back();
    }
    const Transform& t = rb.transform();
    b2BodyDef def;
    def.type = B2Type(rb.type_);
    def.position = B2(t.position().xy());
    def.angle = t.rotationZ() * mathf::kDeg2Rad;
    def.linearVelocity = B2(rb.velocity_);
    def.angularVelocity = rb.angularVelocity_ * mathf::kDeg2Rad;
    def.allowSleep = false;
    def.enabled = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    BodyRecord& br = bodies[slot];
    br = BodyRecord{};
    br.rb = &rb;
    br.body = world.CreateBody(&def);
    br.pushedPosition = t.position().xy();
    br.pushedRotation = t.rotationZ();
    br.bodyPosition = br.body->GetPosition();
    br.bodyAngle = br.body->GetAngle();
    rb.slot_ = slot;
    ApplySettings(br);
    if (rb.pendingForce_ != Vec2{}) br.body->ApplyForceToCenter(B2(rb.pendingForce_), true);
    rb.pendingForce_ = {};
    return slot;
}

void PhysicsWorld::Impl::ApplySettings(BodyRecord& br) {
    const Rigidbody2D& rb = *br.rb;
    b2Body& b = *br.body;
    if (b.GetType() != B2Type(rb.type_)) b.SetType(B2Type(rb.type_));
    b.SetLinearDamping(rb.linearDrag_);
    b.SetAngularDamping(rb.angularDrag_);
    b.SetFixedRotation(rb.freezeRotation_);
    RefreshMass(br);
}

/// Mass is set by hand, spread over the solid shapes by area: Box2D's own mass pass asserts on
/// the tiny boxes that shrinking traps produce.
void PhysicsWorld::Impl::RefreshMass(BodyRecord& br) {
    b2Body& b = *br.body;
    if (b.GetType() != b2_dynamicBody) return;
    float mass = br.rb->mass_, area = 0, inertia = 0;
    Vec2 centroid;
    for (b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        const ColliderShape& s = Rec(*ColliderOf(f)).shape;
        float a = s.Area();
        area += a;
        centroid += s.center * a;
        inertia += s.InertiaPerMass() * a;
    }
    b2MassData data;
    data.mass = mass;
    if (area > 0) {
        centroid = centroid / area;
        data.center = B2(centroid);
        data.I = mass * inertia / area;
    } else {
        data.center = b2Vec2(0, 0);
        data.I = mass * 0.125f;  // a disc of radius 0.5
    }
    // Keep the inertia about the centre of mass positive, as Box2D requires.
    float aboutCentre = data.I - mass * b2Dot(data.center, data.center);
    if (aboutCentre < mass * 1e-6f) data.I += mass * 1e-6f - aboutCentre;
    b.SetMassData(&data);
}

void PhysicsWorld::Impl::PushBodyPose(BodyRecord& br) {
    const Transform& t = br.rb->transform();
    Vec2 p = t.position().xy();
    float r = t.rotationZ();
    if (p == br.pushedPosition && r == br.pushedRotation) return;
    br.pushedPosition = p;
    br.pushedRotation = r;
    br.body->SetTransform(B2(p), r * mathf::kDeg2Rad);
    br.bodyPosition = br.body->GetPosition();
    br.bodyAngle = br.body->GetAngle();
}

void PhysicsWorld::Impl::ForgetPairsOf(int bodySlot) {
    for (auto& rec : colliders)
        if (rec.collider && rec.bodySlot == bodySlot) triggers.Forget(*rec.collider);
}

void PhysicsWorld::Impl::UpdateEnabled(int slot) {
    BodyRecord& br = bodies[slot];
    const Rigidbody2D& rb = *br.rb;
    bool on = rb.isActiveAndEnabled() && rb.simulated_ && !rb.IsDying();
    if (br.body->IsEnabled() == on) return;
    if (!on) ForgetPairsOf(slot);
    br.body->SetEnabled(on);
    if (on) PushBodyPose(br);
}

void PhysicsWorld::Impl::ReleaseBody(Rigidbody2D& rb) {
    int slot = rb.slot_;
    BodyRecord& br = bodies[slot];
    rb.velocity_ = V2(br.body->GetLinearVelocity());
    rb.angularVelocity_ = br.body->GetAngularVelocity() * mathf::kRad2Deg;
    // Its colliders look for another body on the next sync; destroying the body takes their
    // fixtures with it.
    for (auto& rec : colliders) {
        if (!rec.collider || rec.bodySlot != slot) continue;
        rec.fixture = nullptr;
        rec.bodySlot = -1;
        rec.attached = false;
        pending.emplace_back(rec.collider);
    }
    world.DestroyBody(br.body);
    br = BodyRecord{};
    freeBodies.push_back(slot);
    rb.slot_ = -1;
}

// ---- colliders ----

/// The collider's shape in the frame of the body it rides on.
ColliderShape PhysicsWorld::Impl::BodyShape(const ColliderRecord& rec,
                                            const Rigidbody2D* rb) const {
    const SceneObject& o = rec.collider->sceneObject();
    ColliderShape local = rec.collider->LocalShape();
    if (!rb || &rb->sceneObject() == &o) {
        Vec2 scale = WorldFrame(o).scale;
        return ColliderShape::Place(local, Frame2D{{}, 0, scale}, scale);
    }
    // A body's frame is unscaled: carry the body object's scale into the shape.
    Frame2D rel = FrameRelativeTo(o, rb->sceneObject());
    Vec2 bodyScale = WorldFrame(rb->sceneObject()).scale;
    ColliderShape s = ColliderShape::Place(local, rel, Mul(rel.scale, bodyScale));
    s.center = Mul(s.center, bodyScale);
    return s;
}

void PhysicsWorld::Impl::CreateFixture(ColliderRecord& rec, b2Body* body) {
    const Collider2D& c = *rec.collider;
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef def;
    if (rec.shape.kind == ColliderShape::Kind::Circle) {
        circle.m_p = B2(rec.shape.center);
        circle.m_radius = rec.shape.radius;
        def.shape = &circle;
    } else {
        box.SetAsBox(rec.shape.halfSize.x, rec.shape.halfSize.y, B2(rec.shape.center),
                     rec.shape.angle * mathf::kDeg2Rad);
        def.shape = &box;
    }
    def.density = 0;  // see RefreshMass
    def.friction = c.friction_;
    def.restitution = c.bounciness_;
    def.isSensor = c.isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rec.collider);
    rec.fixture = body->CreateFixture(&def);
    ++unpairedFixtures;
}

void PhysicsWorld::Impl::PairNewFixtures() {
    constexpr int kScanWorthFlushing = 64;
    if (unpairedFixtures < kScanWorthFlushing) return;
    // What the next step would do first; it empties the move buffer. The contact manager is
    // only handed out const, but the world it belongs to is ours and not stepping.
    const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
    unpairedFixtures = 0;
}

/// Edits the shape in place: recreating a fixture would make Box2D end and restart its
/// contacts. Shapes too small to touch anything leave the simulation.
void PhysicsWorld::Impl::SetFixtureShape(ColliderRecord& rec, const ColliderShape& shape,
                                         b2Body* body) {
    rec.shape = shape;
    if (shape.Degenerate()) {
        if (rec.fixture) body->DestroyFixture(rec.fixture);
        rec.fixture = nullptr;
        return;
    }
    if (!rec.fixture) {
        CreateFixture(rec, body);
        return;
    }
    b2Shape* s = rec.fixture->GetShape();
    if (shape.kind == ColliderShape::Kind::Circle) {
        auto* circle = static_cast<b2CircleShape*>(s);
        circle->m_p = B2(shape.center);
        circle->m_radius = shape.radius;
    } else {
        static_cast<b2PolygonShape*>(s)->SetAsBox(shape.halfSize.x, shape.halfSize.y,
                                                  B2(shape.center), shape.angle * mathf::kDeg2Rad);
    }
}

void PhysicsWorld::Impl::Attach(ColliderRecord& rec) {
    const SceneObject& o = rec.collider->sceneObject();
    Rigidbody2D* rb = o.GetComponentInParent<Rigidbody2D>();
    rec.chain = ParentChainSignature(o);
    rec.layer = o.layer;
    rec.attached = true;
    if (rb) {
        rec.bodySlot = EnsureBody(*rb);
        rec.shape = BodyShape(rec, rb);
        BodyRecord& br = bodies[rec.bodySlot];
        if (!rec.shape.Degenerate()) CreateFixture(rec, br.body);
        RefreshMass(br);
        return;
    }
    Frame2D w = WorldFrame(o);
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = B2(w.position);
    def.angle = w.rotation * mathf::kDeg2Rad;
    rec.ownBody = world.CreateBody(&def);
    rec.ownPosition = w.position;
    rec.ownRotation = w.rotation;
    rec.frame = w;
    rec.local = rec.collider->LocalShape();
    rec.shape = ColliderShape::Place(rec.local, Frame2D{{}, 0, w.scale}, w.scale);
    if (!rec.shape.Degenerate()) CreateFixture(rec, rec.ownBody);
}

void PhysicsWorld::Impl::Detach(ColliderRecord& rec) {
    PairNewFixtures();
    if (rec.fixture) rec.fixture->GetBody()->DestroyFixture(rec.fixture);
    rec.fixture = nullptr;
    if (rec.ownBody) world.DestroyBody(rec.ownBody);
    rec.ownBody = nullptr;
    if (rec.bodySlot >= 0) {
        int slot = std::exchange(rec.bodySlot, -1);
        RefreshMass(bodies[slot]);
    }
    rec.attached = false;
}

/// Pushes the collider's current transform, size and layer into the simulation.
void PhysicsWorld::Impl::SyncCollider(ColliderRecord& rec) {
    const SceneObject& o = rec.collider->sceneObject();
    if (uint64_t chain = ParentChainSignature(o); chain != rec.chain) {
        rec.chain = chain;
        if (o.GetComponentInParent<Rigidbody2D>() != CarrierOf(rec)) {
            Detach(rec);
            Attach(rec);
            return;
        }
    }
    if (o.layer != rec.layer) {
        rec.layer = o.layer;
        if (rec.fixture) rec.fixture->Refilter();
    }
    ColliderShape local = rec.collider->LocalShape();
    if (rec.ownBody) {
        Frame2D w = WorldFrame(o);
        if (w == rec.frame && local == rec.local) return;  // the common case: nothing moved
        rec.frame = w;
        rec.local = local;
        ColliderShape shape = ColliderShape::Place(local, Frame2D{{}, 0, w.scale}, w.scale);
        bool reshaped = !(shape == rec.shape);
        if (reshaped) SetFixtureShape(rec, shape, rec.ownBody);
        if (reshaped || w.position != rec.ownPosition || w.rotation != rec.ownRotation) {
            rec.ownPosition = w.position;
            rec.ownRotation = w.rotation;
            rec.ownBody->SetTransform(B2(w.position), w.rotation * mathf::kDeg2Rad);
        }
        return;
    }
    BodyRecord& br = bodies[rec.bodySlot];
    ColliderShape shape = BodyShape(rec, br.rb);
    if (shape == rec.shape) return;
    SetFixtureShape(rec, shape, br.body);
    // Same pose: only refreshes the broad-phase boxes of the edited shape.
    br.body->SetTransform(br.body->GetPosition(), br.body->GetAngle());
    RefreshMass(br);
}

void PhysicsWorld::Impl::SyncPending() {
    if (pending.empty()) return;
    for (auto& ref : pending) {
        Collider2D* c = ref.get();
        if (!c || c->slot_ < 0 || c->IsDying()) continue;
        ColliderRecord& rec = Rec(*c);
        Rigidbody2D* rb = c->sceneObject().GetComponentInParent<Rigidbody2D>();
        if (rec.attached && CarrierOf(rec) == rb) continue;
        if (rec.attached) Detach(rec);
        Attach(rec);
    }
    pending.clear();
}

void PhysicsWorld::Impl::SyncAll() {
    SyncPending();
    for (auto& br : bodies)
        if (br.rb && br.body->IsEnabled()) PushBodyPose(br);
    for (size_t i = 0; i < colliders.size(); ++i)
        if (colliders[i].collider && colliders[i].attached) SyncCollider(colliders[i]);
}

// ---- step ----

void PhysicsWorld::Impl::WriteBack() {
    for (auto& br : bodies) {
        if (!br.rb || !br.body->IsEnabled() || br.body->GetType() == b2_staticBody) continue;
        b2Vec2 p = br.body->GetPosition();
        float a = br.body->GetAngle();
        if (p == br.bodyPosition && a == br.bodyAngle) continue;
        Transform& t = br.rb->transform();
        if (!(p == br.bodyPosition)) t.SetPosition({p.x, p.y, t.position().z});
        if (a != br.bodyAngle) t.SetRotationZ(a * mathf::kRad2Deg);
        br.bodyPosition = p;
        br.bodyAngle = a;
        br.pushedPosition = t.position().xy();
        br.pushedRotation = t.rotationZ();
    }
}

/// Overlap state of this step, from the contacts Box2D keeps between sensors and dynamic
/// bodies, tested exactly at the poses the step ended with.
void PhysicsWorld::Impl::CollectTriggers() {
    triggers.BeginStep();
    for (b2Contact* k = world.GetContactList(); k; k = k->GetNext()) {
        b2Fixture* fa = k->GetFixtureA();
        b2Fixture* fb = k->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) continue;
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (a->IsDying() || b->IsDying() || !ShouldCollide(fa, fb)) continue;
        if (!Overlap(*fa->GetShape(), fa->GetBody()->GetTransform(), *fb->GetShape(),
                     fb->GetBody()->GetTransform()))
            continue;
        triggers.Add(*a, *b);
    }
    triggers.EndStep();
}

// ---- queries ----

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
            if (!c->IsDying() && InMask(mask, c->sceneObject().layer) &&
                Overlap(*f->GetShape(), f->GetBody()->GetTransform(), *shape, *xf))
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
    world.QueryAABB(&cb, box);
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

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::Current().GetOrAddSubsystem<PhysicsWorld>();
}

void PhysicsWorld::PhysicsWorldStep(float fixedDt) {
    impl_->SyncAll();
    impl_->world.Step(fixedDt, kVelocityIterations, kPositionIterations);
    impl_->unpairedFixtures = 0;
    impl_->WriteBack();
    impl_->CollectTriggers();
    impl_->triggers.Dispatch();
}

void PhysicsWorld::SyncTransforms() {
    impl_->SyncAll();
}

RayHit PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    RayHit hit;
    impl_->SyncPending();
    float len = direction.Length();
    distance = std::min(distance, kLongestRay);
    if (!(len > 0) || !(distance > 0)) return hit;
    b2Vec2 p1 = B2(origin), p2 = B2(origin + direction * (distance / len));
    if ((p2 - p1).LengthSquared() <= 0) return hit;
    struct Callback final : b2RayCastCallback {
        uint32_t mask;
        b2Fixture* best = nullptr;
        b2Vec2 point, normal;
        float fraction = 1;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
            Collider2D* c = ColliderOf(f);
            if (c->IsDying() || !InMask(mask, c->sceneObject().layer)) return -1;
            best = f, point = p, normal = n, fraction = fr;
            return fr;  // keep looking for nearer hits only
        }
    } cb;
    cb.mask = layerMask;
    impl_->world.RayCast(&cb, p1, p2);
    if (!cb.best) return hit;
    Collider2D* c = ColliderOf(cb.best);
    Rigidbody2D* rb = impl_->CarrierOf(impl_->Rec(*c));
    hit.hit = true;
    hit.point = V2(cb.point);
    hit.normal = V2(cb.normal);
    hit.fraction = cb.fraction;
    hit.distance = cb.fraction * distance;
    hit.collider = c;
    hit.rigidbody = rb;
    hit.hitObject = rb ? &rb->sceneObject() : &c->sceneObject();
    return hit;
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

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        throw std::out_of_range("IgnoreLayerCollision: layers are 0..31");
    auto set = [&](int x, int y) {
        if (ignore)
            impl_->matrix[x] &= ~(1u << y);
        else
            impl_->matrix[x] |= 1u << y;
    };
    set(a, b);
    set(b, a);
    for (auto& rec : impl_->colliders)
        if (rec.fixture) rec.fixture->Refilter();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        throw std::out_of_range("GetIgnoreLayerCollision: layers are 0..31");
    return !InMask(impl_->matrix[a], b);
}

uint32_t PhysicsWorld::GetLayerCollisionMask(int layer) const {
    if (layer < 0 || layer > 31) throw std::out_of_range("GetLayerCollisionMask: layers are 0..31");
    return impl_->matrix[layer];
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
    Stats s;
    s.bodies = impl_->world.GetBodyCount();
    for (auto& rec : impl_->colliders)
        if (rec.fixture) ++s.colliders;
    s.triggerPairs = static_cast<int>(impl_->triggers.pairCount());
    s.boxBeginContacts = impl_->begins;
    s.boxEndContacts = impl_->ends;
    return s;
}

// ---- component side ----

void PhysicsWorld::AddCollider(Collider2D& c) {
    if (c.slot_ >= 0) return;
    if (c.physicsId_ == 0) c.physicsId_ = impl_->nextId++;
    int slot;
    if (!impl_->freeColliders.empty()) {
        slot = impl_->freeColliders.back();
        impl_->freeColliders.pop_back();
    } else {
        slot = static_cast<int>(impl_->colliders.size());
        impl_->colliders.emplace_back();
    }
    impl_->colliders[slot] = ColliderRecord{};
    impl_->colliders[slot].collider = &c;
    c.slot_ = slot;
    impl_->pending.emplace_back(&c);
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    if (c.slot_ < 0) return;
    ColliderRecord& rec = impl_->Rec(c);
    impl_->Detach(rec);
    impl_->triggers.Forget(c);
    rec = ColliderRecord{};
    impl_->freeColliders.push_back(c.slot_);
    c.slot_ = -1;
}

void PhysicsWorld::ColliderShapeChanged(Collider2D& c) {
    ColliderRecord& rec = impl_->Rec(c);
    if (rec.attached) impl_->SyncCollider(rec);
}

void PhysicsWorld::ColliderMaterialChanged(Collider2D& c) {
    ColliderRecord& rec = impl_->Rec(c);
    if (!rec.fixture) return;
    rec.fixture->SetSensor(c.isTrigger_);
    rec.fixture->SetFriction(c.friction_);
    rec.fixture->SetRestitution(c.bounciness_);
    if (rec.bodySlot >= 0) impl_->RefreshMass(impl_->bodies[rec.bodySlot]);
}

void PhysicsWorld::BodyActivityChanged(Rigidbody2D& rb) {
    int slot = impl_->EnsureBody(rb);
    impl_->UpdateEnabled(slot);
    if (!rb.isActiveAndEnabled()) return;
    // Colliders below may have been riding on another body until now.
    for (Collider2D* c : rb.sceneObject().GetComponentsInChildren<Collider2D>())
        if (c->slot_ >= 0) impl_->pending.emplace_back(c);
}

void PhysicsWorld::BodySettingsChanged(Rigidbody2D& rb) {
    impl_->ApplySettings(impl_->Body(rb));
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    if (rb.slot_ >= 0) impl_->ReleaseBody(rb);
}

Vec2 PhysicsWorld::BodyVelocity(const Rigidbody2D& rb) const {
    return V2(impl_->Body(rb).body->GetLinearVelocity());
}

float PhysicsWorld::BodyAngularVelocity(const Rigidbody2D& rb) const {
    return impl_->Body(rb).body->GetAngularVelocity() * mathf::kRad2Deg;
}

void PhysicsWorld::SetBodyVelocity(Rigidbody2D& rb, Vec2 velocity, float degreesPerSecond) {
    b2Body& b = *impl_->Body(rb).body;
    b.SetLinearVelocity(B2(velocity));
    b.SetAngularVelocity(degreesPerSecond * mathf::kDeg2Rad);
}

void PhysicsWorld::AddBodyForce(Rigidbody2D& rb, Vec2 force, ForceMode2D mode) {
    b2Body& b = *impl_->Body(rb).body;
    if (!b.IsEnabled()) return;
    if (mode == ForceMode2D::Impulse)
        b.ApplyLinearImpulseToCenter(B2(force), true);
    else
        b.ApplyForceToCenter(B2(force), true);
}

// Out of the world, the body does not follow its transform: the transform is the truth.
Vec2 PhysicsWorld::BodyPosition(const Rigidbody2D& rb) const {
    const b2Body& b = *impl_->Body(rb).body;
    return b.IsEnabled() ? V2(b.GetPosition()) : rb.transform().position().xy();
}

float PhysicsWorld::BodyRotation(const Rigidbody2D& rb) const {
    const b2Body& b = *impl_->Body(rb).body;
    return b.IsEnabled() ? b.GetAngle() * mathf::kRad2Deg : rb.transform().rotationZ();
}

}  // namespace platform
