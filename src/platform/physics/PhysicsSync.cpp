// Keeping Box2D in step with the components: bodies, colliders, and only those whose
// transforms moved since the last sync.
#include <algorithm>
#include <utility>

#include "platform/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody2D.h"

namespace platform {

using namespace physics_detail;

namespace {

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

}  // namespace

// ---- change tracking ----

void PhysicsWorld::Impl::TransformMoved(SceneObject& moved) {
    if (&moved == writingBack) return;
    for (auto& component : moved.components()) {
        const EngineKind kind = component->engineKind();
        if (kind == EngineKind::Collider2D) {
            auto* c = static_cast<Collider2D*>(component.get());
            if (c->slot_ < 0) continue;
            ColliderRecord& rec = colliders[c->slot_];
            if (std::exchange(rec.moved, true)) continue;
            movedColliders.push_back(c->slot_);
        } else if (kind == EngineKind::Rigidbody2D) {
            auto* rb = static_cast<Rigidbody2D*>(component.get());
            if (rb->slot_ < 0) continue;
            BodyRecord& br = bodies[rb->slot_];
            if (std::exchange(br.moved, true)) continue;
            movedBodies.push_back(rb->slot_);
        }
    }
}

void PhysicsWorld::Impl::SyncAll() {
    SyncPending();
    // Index loops: re-attaching a collider may add a body record.
    for (size_t i = 0; i < movedBodies.size(); ++i) {
        BodyRecord& br = bodies[movedBodies[i]];
        if (!std::exchange(br.moved, false) || !br.rb) continue;
        if (br.body->IsEnabled()) PushBodyPose(br);
    }
    movedBodies.clear();
    for (size_t i = 0; i < movedColliders.size(); ++i) {
        ColliderRecord& rec = colliders[movedColliders[i]];
        if (!std::exchange(rec.moved, false) || !rec.collider) continue;
        if (rec.attached) SyncCollider(rec);
    }
    movedColliders.clear();
    SyncLayersOnBodies();
    if (proxiesMoved) {
        // What a step does after moving its own bodies: pair what the moved proxies now reach.
        const_cast<b2ContactManager&>(world->GetContactManager()).FindNewContacts();
        proxiesMoved = false;
        unpairedFixtures = 0;
    }
}

/// Layers are plain fields: the few colliders riding on bodies (characters, waves) are checked
/// every sync; static ones when they move or through SceneObject::SetLayer.
void PhysicsWorld::Impl::SyncLayersOnBodies() {
    for (auto& br : bodies) {
        if (!br.rb) continue;
        for (b2Fixture* f = br.body->GetFixtureList(); f; f = f->GetNext()) {
            ColliderRecord& rec = Rec(*ColliderOf(f));
            int layer = rec.collider->sceneObject().layer;
            if (layer == rec.layer) continue;
            LayerChanged(rec.layer);
            LayerChanged(layer);
            rec.layer = layer;
            f->Refilter();
        }
    }
}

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
    Transform& t = rb.transform();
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
    br.body = world->CreateBody(&def);
    br.pushedPosition = t.position().xy();
    br.pushedRotation = t.rotationZ();
    br.bodyPosition = br.body->GetPosition();
    br.bodyAngle = br.body->GetAngle();
    rb.slot_ = slot;
    t.AddWatcher(*this);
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
    BodyChanged(br.body);
    br.bodyPosition = br.body->GetPosition();
    br.bodyAngle = br.body->GetAngle();
}

void PhysicsWorld::Impl::ForgetPairsOf(BodyRecord& br) {
    // Only colliders with a fixture can be in a pair.
    for (b2Fixture* f = br.body->GetFixtureList(); f; f = f->GetNext())
        triggers.Forget(*ColliderOf(f));
}

void PhysicsWorld::Impl::UpdateEnabled(int slot) {
    BodyRecord& br = bodies[slot];
    const Rigidbody2D& rb = *br.rb;
    bool on = rb.isActiveAndEnabled() && rb.simulated_ && !rb.IsDying();
    if (br.body->IsEnabled() == on) return;
    if (!on) ForgetPairsOf(br);
    BodyChanged(br.body);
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
    BodyChanged(br.body);
    world->DestroyBody(br.body);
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
    rec.proxyId = -1;
    if (rec.chunk >= 0) {
        ++chunks[rec.chunk].fixtures;
        IndexForRays(rec);
    }
    FixtureChanged(rec.fixture);
    ++unpairedFixtures;
}

void PhysicsWorld::Impl::DestroyFixture(ColliderRecord& rec) {
    if (!rec.fixture) return;
    if (rec.chunk >= 0) {
        RetireStaticFixture(rec);
        return;
    }
    PairNewFixtures();
    FixtureChanged(rec.fixture);
    rec.fixture->GetBody()->DestroyFixture(rec.fixture);
    rec.fixture = nullptr;
    rec.proxyId = -1;
}

void PhysicsWorld::Impl::PairNewFixtures() {
    constexpr int kScanWorthFlushing = 64;
    if (unpairedFixtures < kScanWorthFlushing) return;
    // What the next step would do first; it empties the move buffer. The contact manager is
    // only handed out const, but the world it belongs to is ours and not stepping.
    const_cast<b2ContactManager&>(world->GetContactManager()).FindNewContacts();
    unpairedFixtures = 0;
}

void PhysicsWorld::Impl::FixtureChanged(b2Fixture* f) {
    ++bodyChanges;
    LayerChanged(ColliderOf(f)->sceneObject().layer);
}

void PhysicsWorld::Impl::BodyChanged(b2Body* b) {
    ++bodyChanges;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) FixtureChanged(f);
}

void PhysicsWorld::Impl::RetireStaticFixture(ColliderRecord& rec) {
    b2Fixture* f = rec.fixture;
    FixtureChanged(f);
    UnindexForRays(rec);
    // Left in place, retired proxies would make up most of the boxes every ray and query in
    // the play area walks through (a carved maze retires about as many walls as it keeps).
    if (int id = BulkRemoval() ? -1 : StaticProxyId(rec); id >= 0) ParkProxy(id);
    f->GetUserData().pointer = 0;
    // Its contacts go now, as destroying the fixture would end them.
    auto& contacts = const_cast<b2ContactManager&>(world->GetContactManager());
    for (b2ContactEdge* e = f->GetBody()->GetContactList(); e;) {
        b2Contact* k = e->contact;
        e = e->next;
        if (k->GetFixtureA() == f || k->GetFixtureB() == f) contacts.Destroy(k);
    }
    rec.fixture = nullptr;
    rec.proxyId = -1;
    ++chunks[rec.chunk].retired;
    if (!BulkRemoval()) RebuildChunkIfWorth(rec.chunk);
}

void PhysicsWorld::Impl::RebuildChunkIfWorth(int c) {
    const StaticChunk& chunk = chunks[c];
    constexpr int kWorthRebuilding = 64;
    if (chunk.count > 1 && chunk.retired >= kWorthRebuilding &&
        chunk.retired > 3 * (chunk.fixtures - chunk.retired))
        RebuildChunk(c);
}

/// Moves the live fixtures of a chunk onto a fresh body and drops the old one with every
/// retired fixture: one pass instead of a list walk per fixture.
void PhysicsWorld::Impl::RebuildChunk(int c) {
    b2Body* old = chunks[c].body;
    b2BodyDef def;
    def.type = b2_staticBody;
    b2Body* fresh = world->CreateBody(&def);
    int live = 0;
    for (b2Fixture* f = old->GetFixtureList(); f; f = f->GetNext()) {
        Collider2D* collider = ColliderOf(f);
        if (!collider) continue;
        CreateFixture(Rec(*collider), fresh);
        ++live;
    }
    PairNewFixtures();
    world->DestroyBody(old);
    chunks[c].body = fresh;
    chunks[c].fixtures = live;
    chunks[c].retired = 0;
}

b2BroadPhase& PhysicsWorld::Impl::BroadPhase() {
    // Handed out const only; the world is ours and not stepping (see PairNewFixtures).
    return const_cast<b2ContactManager&>(world->GetContactManager()).m_broadPhase;
}

/// Edits the shape in place: recreating a fixture would make Box2D end and restart its
/// contacts. Shapes too small to touch anything leave the simulation.
void PhysicsWorld::Impl::SetFixtureShape(ColliderRecord& rec, const ColliderShape& shape,
                                         b2Body* body) {
    rec.shape = shape;
    if (shape.Degenerate()) {
        DestroyFixture(rec);
        return;
    }
    if (!rec.fixture) {
        CreateFixture(rec, body);
        return;
    }
    FixtureChanged(rec.fixture);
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

/// Refreshes the broad-phase box of one edited fixture of a shared static body. Moving the
/// body instead would refresh every fixture it carries.
int PhysicsWorld::Impl::StaticProxyId(ColliderRecord& rec) {
    if (rec.proxyId >= 0) return rec.proxyId;
    // The proxy's box still holds the fixture's old box: find it there once.
    b2BroadPhase& bp = BroadPhase();
    struct Finder {
        b2BroadPhase* bp;
        b2Fixture* f;
        int found = -1;
        bool QueryCallback(int32 id) {
            if (static_cast<b2FixtureProxy*>(bp->GetUserData(id))->fixture != f) return true;
            found = id;
            return false;
        }
    } finder{&bp, rec.fixture};
    bp.Query(&finder, rec.fixture->GetAABB(0));
    rec.proxyId = finder.found;
    return rec.proxyId;
}

void PhysicsWorld::Impl::MoveStaticProxy(ColliderRecord& rec) {
    b2BroadPhase& bp = BroadPhase();
    b2Fixture* f = rec.fixture;
    const int id = StaticProxyId(rec);
    auto* proxy = static_cast<b2FixtureProxy*>(bp.GetUserData(id));
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
    b2Vec2 displacement = box.GetCenter() - proxy->aabb.GetCenter();
    proxy->aabb = box;
    bp.MoveProxy(id, box, displacement);
    proxiesMoved = true;
    IndexForRays(rec);
}

const std::vector<PhysicsWorld::Impl::BodyFixture>& PhysicsWorld::Impl::BodyFixtures() {
    if (bodyFixturesAt == bodyChanges) return bodyFixtures;
    bodyFixturesAt = bodyChanges;
    bodyFixtures.clear();
    for (auto& br : bodies) {
        if (!br.rb || !br.body->IsEnabled()) continue;
        for (b2Fixture* f = br.body->GetFixtureList(); f; f = f->GetNext())
            bodyFixtures.push_back({f->GetAABB(0), f});
    }
    return bodyFixtures;
}

void PhysicsWorld::Impl::IndexForRays(ColliderRecord& rec) {
    UnindexForRays(rec);
    b2Fixture* f = rec.fixture;
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
    rec.rayLayer = rec.layer & 31;
    rec.rayProxy = rayIndex[rec.rayLayer].CreateProxy(box, f);
}

void PhysicsWorld::Impl::UnindexForRays(ColliderRecord& rec) {
    if (rec.rayProxy < 0) return;
    rayIndex[rec.rayLayer].DestroyProxy(rec.rayProxy);
    rec.rayProxy = -1;
}

void PhysicsWorld::Impl::ParkProxy(int proxyId) {
    // Each retired proxy gets a spot of its own on a grid far off the play area, apart from
    // the others so that pairing them finds nothing, and the tree keeps them in a corner that
    // rays and queries in play never descend into.
    constexpr long kColumns = 1024;
    constexpr float kFar = -1e5f, kSpacing = 1.f, kHalf = 0.01f;
    const long spot = parkedProxies++ % (kColumns * kColumns);
    const b2Vec2 centre{kFar - kSpacing * static_cast<float>(spot % kColumns),
                        kFar - kSpacing * static_cast<float>(spot / kColumns)};
    b2BroadPhase& bp = BroadPhase();
    auto* proxy = static_cast<b2FixtureProxy*>(bp.GetUserData(proxyId));
    b2AABB box;
    box.lowerBound = centre - b2Vec2(kHalf, kHalf);
    box.upperBound = centre + b2Vec2(kHalf, kHalf);
    proxy->aabb = box;
    // No displacement: Box2D would stretch the box along it to predict further motion.
    bp.MoveProxy(proxyId, box, b2Vec2(0, 0));
    ++unpairedFixtures;  // in the move buffer until the next pairing, as a new fixture is
}

int PhysicsWorld::Impl::TakeChunkPlace() {
    while (!openChunks.empty()) {
        int c = openChunks.back();
        StaticChunk& chunk = chunks[c];
        if (chunk.body && chunk.count < kChunkFixtures) {
            ++chunk.count;
            return c;
        }
        chunk.open = false;
        openChunks.pop_back();
    }
    int c;
    if (!freeChunks.empty()) {
        c = freeChunks.back();
        freeChunks.pop_back();
    } else {
        c = static_cast<int>(chunks.size());
        chunks.emplace_back();
    }
    b2BodyDef def;
    def.type = b2_staticBody;
    StaticChunk& chunk = chunks[c];
    chunk.body = world->CreateBody(&def);
    chunk.count = 1;
    if (!chunk.open) {
        chunk.open = true;
        openChunks.push_back(c);
    }
    return c;
}

void PhysicsWorld::Impl::ReleaseChunkPlace(int c) {
    StaticChunk& chunk = chunks[c];
    if (--chunk.count == 0) {
        world->DestroyBody(chunk.body);
        chunk.body = nullptr;
        chunk.fixtures = chunk.retired = 0;
        freeChunks.push_back(c);
        return;
    }
    if (!chunk.open) {
        chunk.open = true;
        openChunks.push_back(c);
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
    // Static: placed in world coordinates on a shared body at the origin.
    rec.chunk = TakeChunkPlace();
    rec.frame = WorldFrame(o);
    rec.local = rec.collider->LocalShape();
    rec.shape = ColliderShape::Place(rec.local, rec.frame, rec.frame.scale);
    if (!rec.shape.Degenerate()) CreateFixture(rec, chunks[rec.chunk].body);
}

void PhysicsWorld::Impl::Detach(ColliderRecord& rec) {
    DestroyFixture(rec);
    if (rec.chunk >= 0) ReleaseChunkPlace(std::exchange(rec.chunk, -1));
    if (BodyRecord* br = CarrierRecord(rec)) RefreshMass(*br);
    rec.bodySlot = -1;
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
        LayerChanged(rec.layer);
        LayerChanged(o.layer);
        rec.layer = o.layer;
        if (rec.fixture) rec.fixture->Refilter();
        if (rec.fixture && rec.chunk >= 0) IndexForRays(rec);
    }
    if (rec.chunk >= 0) {
        SyncStatic(rec);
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

void PhysicsWorld::Impl::SyncStatic(ColliderRecord& rec) {
    Frame2D w = WorldFrame(rec.collider->sceneObject());
    ColliderShape local = rec.collider->LocalShape();
    if (w == rec.frame && local == rec.local) return;
    rec.frame = w;
    rec.local = local;
    ColliderShape shape = ColliderShape::Place(local, w, w.scale);
    if (shape == rec.shape) return;
    bool had = rec.fixture != nullptr;
    SetFixtureShape(rec, shape, chunks[rec.chunk].body);
    if (had && rec.fixture) MoveStaticProxy(rec);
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

// ---- a whole scene going at once ----

void PhysicsWorld::Impl::DropCollider(Collider2D& c) {
    ColliderRecord& rec = Rec(c);
    // Retired as a static fixture is: no owner, so no contact, pair or query sees it again.
    if (rec.fixture) rec.fixture->GetUserData().pointer = 0;
    ++c.pairEpoch_;
    // The slot is not handed out again before the reset: nothing may take a record that the
    // simulation could still tie to a dropped shape.
    rec = ColliderRecord{};
    c.slot_ = -1;
}

void PhysicsWorld::Impl::DropBody(Rigidbody2D& rb) {
    BodyRecord& br = bodies[rb.slot_];
    rb.velocity_ = V2(br.body->GetLinearVelocity());
    rb.angularVelocity_ = br.body->GetAngularVelocity() * mathf::kRad2Deg;
    // Its riders go with it (they are below it); their records still name this slot, which
    // stays empty until the reset.
    br = BodyRecord{};
    rb.slot_ = -1;
    ++bodyChanges;
}

PhysicsWorld::Impl::Kept PhysicsWorld::Impl::Reset() {
    Kept kept;
    for (ColliderRecord& rec : colliders)
        if (rec.collider) {
            rec.collider->slot_ = -1;
            ++rec.collider->pairEpoch_;
            kept.colliders.push_back(rec.collider);
        }
    for (BodyRecord& br : bodies)
        if (br.rb) {
            br.rb->velocity_ = V2(br.body->GetLinearVelocity());
            br.rb->angularVelocity_ = br.body->GetAngularVelocity() * mathf::kRad2Deg;
            br.rb->slot_ = -1;
            kept.bodies.push_back(br.rb);
        }
    colliders.clear();
    freeColliders.clear();
    bodies.clear();
    freeBodies.clear();
    pending.clear();
    movedBodies.clear();
    movedColliders.clear();
    chunks.clear();
    openChunks.clear();
    freeChunks.clear();
    bodyFixtures.clear();
    ++bodyChanges;
    for (RayGrid& grid : rayIndex) grid = RayGrid{};
    triggers.ForgetAll();
    unpairedFixtures = 0;
    parkedProxies = 0;
    proxiesMoved = false;
    // Every layer lost its colliders: holders of query results must ask again.
    for (int layer = 0; layer < 32; ++layer) LayerChanged(layer);
    NewWorld();
    return kept;
}

}  // namespace platform
