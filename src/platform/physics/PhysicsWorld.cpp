/*
 * Runs the physics step and takes in the calls by which colliders and rigidbodies join, change and
 * leave the simulation. Each component holds the index of its record in slot_, and -1 means it has
 * none. A joining collider is only queued, and gets its fixture at the next sync, while a body is
 * created at once. A step syncs transforms into Box2D, advances it, writes moved poses back, then
 * collects and dispatches trigger pairs. A scene unload is bracketed by BeforeSceneUnload and
 * AfterSceneUnload, between which removals may skip Box2D's own cleanup because the whole world is
 * about to be replaced.
 */
#include "platform/physics/PhysicsWorld.h"

#include <stdexcept>
#include <utility>

#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody2D.h"

namespace platform {

using namespace physics_detail;

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
}  // namespace

PhysicsWorld::Impl::Impl() {
    // All 32 bits set in every row: each layer collides with each other one until
    // IgnoreLayerCollision clears a bit.
    matrix.fill(~0u);
    NewWorld();
}

void PhysicsWorld::Impl::NewWorld() {
    world.reset();  // the old one first: its shapes and trees go back before the new one asks
    world = std::make_unique<b2World>(b2Vec2(0, 0));
    // Filter and listener belong to one b2World, so they have to be set again whenever Reset
    // builds a new one.
    world->SetContactFilter(this);
    world->SetContactListener(this);
    world->SetAllowSleeping(false);
}

// Components can outlive the simulation; with slot_ at -1 a later RemoveCollider or RemoveBody
// returns early instead of indexing records that are gone.
PhysicsWorld::Impl::~Impl() {
    for (auto& b : bodies)
        if (b.rb) b.rb->slot_ = -1;
    for (auto& c : colliders)
        if (c.collider) c.collider->slot_ = -1;
}

// Box2D asks this when pairing fixtures, and CollectTriggers asks again for contacts it already
// keeps. Reading only the row of the first layer is enough because IgnoreLayerCollision writes
// both directions.
bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    Collider2D* ca = ColliderOf(a);
    Collider2D* cb = ColliderOf(b);
    if (!ca || !cb) return false;  // a retired fixture touches nothing
    return InMask(matrix[ca->sceneObject().layer & 31], cb->sceneObject().layer);
}

// Walks the survivor scene depth first and stops at the first collider or body that still holds a
// slot. One such component is enough to rule out dropping the whole world.
bool PhysicsWorld::Impl::SurvivorsInWorld() const {
    struct Walk {
        static bool Any(const SceneObject& o) {
            for (const auto& c : o.components()) {
                const EngineKind kind = c->engineKind();
                if (kind == EngineKind::Collider2D && static_cast<Collider2D&>(*c).slot_ >= 0)
                    return true;
                if (kind == EngineKind::Rigidbody2D && static_cast<Rigidbody2D&>(*c).slot_ >= 0)
                    return true;
            }
            for (const auto& child : o.children())
                if (Any(*child)) return true;
            return false;
        }
    };
    for (const auto& root : Engine::Current().survivorScene().roots())
        if (Walk::Any(*root)) return true;
    return false;
}

PhysicsWorld::Impl::BodyRecord& PhysicsWorld::Impl::Body(const Rigidbody2D& rb) {
    return bodies[rb.slot_];
}

PhysicsWorld::Impl::ColliderRecord& PhysicsWorld::Impl::Rec(const Collider2D& c) {
    return colliders[c.slot_];
}

void PhysicsWorld::Impl::WriteBack() {
    for (auto& br : bodies) {
        if (!br.rb || !br.body->IsEnabled() || br.body->GetType() == b2_staticBody) continue;
        b2Vec2 p = br.body->GetPosition();
        float a = br.body->GetAngle();
        // bodyPosition and bodyAngle hold the pose last exchanged with the transform, so a body at
        // rest causes no transform write and no change count.
        if (p == br.bodyPosition && a == br.bodyAngle) continue;
        Transform& t = br.rb->transform();
        // Makes TransformMoved ignore the notifications for this object; otherwise the body would
        // be queued as moved by its own simulation result.
        writingBack = &br.rb->sceneObject();
        if (!(p == br.bodyPosition)) t.SetPosition({p.x, p.y, t.position().z});
        if (a != br.bodyAngle) t.SetRotationZ(a * mathf::kRad2Deg);
        writingBack = nullptr;
        BodyChanged(br.body);
        br.bodyPosition = p;
        br.bodyAngle = a;
        // Read back from the transform rather than taken from p and a: PushBodyPose compares
        // exactly, and a degree-radian round trip may not return the same float.
        br.pushedPosition = t.position().xy();
        br.pushedRotation = t.rotationZ();
    }
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::Current().GetOrAddSubsystem<PhysicsWorld>();
}

void PhysicsWorld::PhysicsWorldStep(float fixedDt) {
    impl_->SyncAll();
    impl_->world->Step(fixedDt, kVelocityIterations, kPositionIterations);
    ++impl_->bodyChanges;  // bodies moved
    // Step has already paired new fixtures, so PairNewFixtures must start counting from zero.
    impl_->unpairedFixtures = 0;
    impl_->WriteBack();
    // Runs after the step so that overlaps are tested at final poses, and the full set of pairs is
    // gathered before any is dispatched.
    impl_->CollectTriggers();
    impl_->triggers.Dispatch();
}

void PhysicsWorld::BeforeShutdown() {
    impl_->shuttingDown = true;
}

void PhysicsWorld::BeforeSceneUnload() {
    impl_->unloadingScene = true;
    // Decided once, before anything is removed, so that RemoveCollider and RemoveBody take the
    // same route throughout the unload.
    impl_->droppingAll = !impl_->SurvivorsInWorld();
}

void PhysicsWorld::AfterSceneUnload() {
    impl_->unloadingScene = false;
    // The flag is cleared before components are entered again, so removals from here on take the
    // ordinary path. Reset has put their slots back to -1, without which AddCollider would return
    // early.
    if (std::exchange(impl_->droppingAll, false)) {
        // Whatever joined while the scene went is entered into the new simulation as new.
        Impl::Kept kept = impl_->Reset();
        for (Collider2D* c : kept.colliders) AddCollider(*c);
        for (Rigidbody2D* rb : kept.bodies) BodyActivityChanged(*rb);
        return;
    }
    // Chunks the scene emptied went with their last collider; those the survivors still hold
    // get the tidying they missed.
    for (int c = 0; c < static_cast<int>(impl_->chunks.size()); ++c)
        if (impl_->chunks[c].body) impl_->RebuildChunkIfWorth(c);
}

void PhysicsWorld::SyncTransforms() {
    impl_->SyncAll();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        throw std::out_of_range("IgnoreLayerCollision: layers are 0..31");
    // Keeps the matrix symmetric: ignoring layers 3 and 5 clears bit 5 of row 3 and bit 3 of row
    // 5.
    auto set = [&](int x, int y) {
        if (ignore)
            impl_->matrix[x] &= ~(1u << y);
        else
            impl_->matrix[x] |= 1u << y;
    };
    set(a, b);
    set(b, a);
    // Box2D does not ask the filter again for existing contacts unless told to, so pairs already
    // touching would keep the old rule.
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

// Adds up the counters of the chosen layers; a mask of 5 (binary 101) sums layers 0 and 2. Results
// are comparable only between calls with the same mask.
uint64_t PhysicsWorld::ChangeCount(uint32_t layerMask) const {
    uint64_t sum = 0;
    for (int layer = 0; layer < 32; ++layer)
        if (InMask(layerMask, layer)) sum += impl_->layerChanges[layer];
    return sum;
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
    Stats s;
    s.bodies = impl_->world->GetBodyCount();
    // Colliders still waiting to be attached, or too small to have a fixture, are not counted.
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
    // Given once and kept through removal, so a collider that joins again has the same id.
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
    c.transform().AddWatcher(*impl_);
    // Attaching waits for SyncPending, which looks up the parent body at that time.
    impl_->pending.emplace_back(&c);
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    if (c.slot_ < 0) return;
    ColliderRecord& rec = impl_->Rec(c);
    // One going with the scene, on a body going too (or none): Box2D's copy goes with the
    // whole simulation at the end of the unload.
    if (impl_->droppingAll && c.IsDying() &&
        (rec.bodySlot < 0 || !impl_->CarrierOf(rec) || impl_->CarrierOf(rec)->IsDying())) {
        impl_->DropCollider(c);
        return;
    }
    // Detach needs the record's fixture, chunk and body slot, so it must come before the record is
    // blanked and its slot offered for reuse.
    impl_->Detach(rec);
    impl_->triggers.Forget(c);
    rec = ColliderRecord{};
    impl_->freeColliders.push_back(c.slot_);
    c.slot_ = -1;
}

void PhysicsWorld::ColliderShapeChanged(Collider2D& c) {
    ColliderRecord& rec = impl_->Rec(c);
    // An unattached collider needs nothing here, since Attach reads its current shape.
    if (rec.attached) impl_->SyncCollider(rec);
}

void PhysicsWorld::ColliderMaterialChanged(Collider2D& c) {
    ColliderRecord& rec = impl_->Rec(c);
    // Without a fixture there is nothing to update; CreateFixture reads these same fields later.
    if (!rec.fixture) return;
    rec.fixture->SetSensor(c.isTrigger_);
    rec.fixture->SetFriction(c.friction_);
    rec.fixture->SetRestitution(c.bounciness_);
    // Sensors are left out of the mass spread, so switching isTrigger_ shifts the centre of mass
    // and inertia.
    if (auto* br = impl_->CarrierRecord(rec)) impl_->RefreshMass(*br);
}

// The body is created even for an inactive component, but starts disabled; UpdateEnabled then
// decides whether it takes part.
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
    if (rb.slot_ < 0) return;
    // ReleaseBody would queue the riding colliders for a new carrier and destroy the body, work
    // that the coming Reset makes pointless.
    if (impl_->droppingAll && rb.IsDying())
        impl_->DropBody(rb);
    else
        impl_->ReleaseBody(rb);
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
    // An impulse changes velocity at once, a force acts over the next step. With mass 2 and no
    // drag, an impulse of 4 adds 2 to the speed, while a force of 4 over a 0.02 step adds 0.04.
    if (mode == ForceMode2D::Impulse)
        b.ApplyLinearImpulseToCenter(B2(force), true);
    else
        b.ApplyForceToCenter(B2(force), true);
}

// Out of the world, the body does not follow its transform: the transform is the truth.
Vec2 PhysicsWorld::BodyPosition(const Rigidbody2D& rb) const {
    const b2Body& b = *impl_->Body(rb).body;
    // For an enabled body, a transform moved since the last sync does not show here until SyncAll
    // pushes it.
    return b.IsEnabled() ? V2(b.GetPosition()) : rb.transform().position().xy();
}

float PhysicsWorld::BodyRotation(const Rigidbody2D& rb) const {
    const b2Body& b = *impl_->Body(rb).body;
    return b.IsEnabled() ? b.GetAngle() * mathf::kRad2Deg : rb.transform().rotationZ();
}

}  // namespace platform
