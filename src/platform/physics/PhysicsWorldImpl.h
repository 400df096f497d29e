#pragma once
// Inside of the physics world, shared by its sources: the records that tie components to Box2D
// bodies and fixtures, and the steps of keeping them in sync.
//
//   PhysicsSync.cpp      bodies, colliders and their change tracking
//   PhysicsTriggers.cpp  trigger pairs at the end of a step
//   PhysicsQueries.cpp   rays and overlap queries
//   PhysicsWorld.cpp     the step, the layer matrix and the component-facing calls
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayGrid.h"
#include "platform/physics/TriggerTracker.h"

namespace platform {

class Collider2D;
class Rigidbody2D;

namespace physics_detail {

inline b2Vec2 B2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 V2(b2Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
/// The collider of a fixture; null for a retired static fixture (see StaticChunk).
inline Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
inline bool InMask(uint32_t mask, int layer) {
    return (mask >> (layer & 31)) & 1u;
}
// Rays of "any length" still need an end point.
inline constexpr float kLongestRay = 1e6f;

/// Exact overlap of two placed shapes: circles by their radius, boxes without Box2D's polygon
/// skin, so that queries and triggers agree with `bounds()` and `ClosestPoint`. Touching counts.
bool ShapesOverlap(const b2Shape& a, const b2Transform& xa, const b2Shape& b,
                   const b2Transform& xb);

struct BodyRecord {
    Rigidbody2D* rb = nullptr;  // owner; valid while registered (it unregisters when it dies)
    b2Body* body = nullptr;
    Vec2 pushedPosition;  // the transform's pose when the body last agreed with it
    float pushedRotation = 0;
    b2Vec2 bodyPosition{0, 0};  // the body's pose at that moment
    float bodyAngle = 0;
    bool moved = false;  // in the list of bodies whose transform moved since the last sync
};

struct ColliderRecord {
    Collider2D* collider = nullptr;  // owner; valid while registered
    bool attached = false;           // false: waiting in the pending list
    bool moved = false;              // in the list of colliders whose transform moved
    int bodySlot = -1;               // record of the Rigidbody2D carrying it; -1: static
    int chunk = -1;                  // static chunk it sits in, when it has no Rigidbody2D
    int proxyId = -1;                // its broad-phase proxy in that chunk, once looked up
    b2Fixture* fixture = nullptr;    // null while detached or too small to touch anything
    ColliderShape shape;             // in its body's frame (the world, when static), as pushed
    Frame2D frame;                   // static: the world frame `shape` came from
    ColliderShape local;             // static: the local shape `shape` came from
    uint64_t chain = 0;
    int layer = 0;
    int rayProxy = -1;  // static: its entry in the ray index of `rayLayer`, -1 when none
    int rayLayer = 0;
};

/// Static colliders share bodies: one static body carries up to kChunkFixtures fixtures placed
/// in world coordinates, so a maze of walls costs Box2D a few bodies, not one per wall.
/// Removing a fixture from a body walks the body's whole fixture list, so a static collider
/// that leaves only retires its fixture (no collider, no contacts, skipped by every query);
/// retired fixtures go with their body once it holds no collider, or when they outnumber the
/// live ones three to one and the chunk is rebuilt (a third of a fixture rebuilt per removal).
struct StaticChunk {
    b2Body* body = nullptr;  // null: free for reuse
    int count = 0;           // colliders holding a place, with or without a fixture
    int fixtures = 0;        // fixtures on the body, retired ones included
    int retired = 0;
    bool open = false;  // listed in openChunks
};
inline constexpr int kChunkFixtures = 4096;

}  // namespace physics_detail

struct PhysicsWorld::Impl final : b2ContactFilter, b2ContactListener, TransformWatcher {
    using BodyRecord = physics_detail::BodyRecord;
    using ColliderRecord = physics_detail::ColliderRecord;
    using StaticChunk = physics_detail::StaticChunk;

    // Replaced whole when a scene load takes every collider and body with it (see Reset).
    std::unique_ptr<b2World> world;
    // Fixtures created since the last world step sit in Box2D's move buffer, which every
    // destroy scans: a maze carved with no step in between would make that quadratic.
    int unpairedFixtures = 0;
    long parkedProxies = 0;  // retired proxies moved out of the way so far (their spots)
    // Static fixtures by synced layer, for rays alone: a ray walks the grids of the layers it
    // can hit, not the cell areas, plates and floors that share the broad phase with the walls.
    std::array<physics_detail::RayGrid, 32> rayIndex;
    struct BodyFixture {
        b2AABB box;
        b2Fixture* fixture;
    };
    // Bodies are few: rays test their fixtures one by one, from this list of the enabled
    // bodies' fixtures and boxes, taken again by the first ray after anything about bodies or
    // fixtures changed (`bodyChanges`).
    std::vector<BodyFixture> bodyFixtures;
    uint64_t bodyChanges = 1, bodyFixturesAt = 0;
    // Raycasts: the ends of its rays, and the bodies within reach of any of them.
    struct RayEnd {
        b2Vec2 p1, p2;
        bool cast;  // false: a ray of no length
    };
    std::vector<RayEnd> rayEnds;
    std::vector<BodyFixture> nearBodies;
    // Static proxies moved since the last step: their new pairs are found before it.
    bool proxiesMoved = false;
    bool shuttingDown = false;    // the engine is destroying everything: no chunk rebuilds
    bool unloadingScene = false;  // a scene's objects are all going: no rebuilds either
    // The scene going holds every collider and body: those leaving with it drop their records
    // and leave their Box2D shapes to go with the whole simulation (see Reset), instead of
    // coming out of Box2D's trees and the ray grids one by one.
    bool droppingAll = false;
    bool BulkRemoval() const { return shuttingDown || unloadingScene; }
    std::vector<BodyRecord> bodies;
    std::vector<int> freeBodies;
    std::vector<ColliderRecord> colliders;
    std::vector<int> freeColliders;
    std::vector<Ref<Collider2D>> pending;
    std::vector<int> movedBodies, movedColliders;  // slots; an entry counts while `moved` holds
    std::vector<StaticChunk> chunks;
    std::vector<int> openChunks, freeChunks;
    const SceneObject* writingBack = nullptr;  // the body's own write-back is no news to us
    std::array<uint32_t, 32> matrix;
    std::array<uint64_t, 32> layerChanges{};  // see ChangeCount
    TriggerTracker triggers;
    uint32_t nextId = 1;
    long begins = 0, ends = 0;
    std::vector<Collider2D*> scratch;

    Impl();
    ~Impl() override;

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact*) override { ++begins; }
    void EndContact(b2Contact*) override { ++ends; }
    void TransformMoved(SceneObject& moved) override;

    BodyRecord& Body(const Rigidbody2D& rb);
    ColliderRecord& Rec(const Collider2D& c);
    Rigidbody2D* CarrierOf(const ColliderRecord& rec) const {
        return rec.bodySlot >= 0 ? bodies[rec.bodySlot].rb : nullptr;
    }
    /// The record of the body the collider rides on; null when static or the body was dropped.
    BodyRecord* CarrierRecord(const ColliderRecord& rec) {
        return rec.bodySlot >= 0 && bodies[rec.bodySlot].rb ? &bodies[rec.bodySlot] : nullptr;
    }
    b2BroadPhase& BroadPhase();
    void LayerChanged(int layer) { ++layerChanges[layer & 31]; }
    /// The enabled bodies' fixtures as they stand now (see bodyFixtures).
    const std::vector<BodyFixture>& BodyFixtures();
    void FixtureChanged(b2Fixture* f);
    void BodyChanged(b2Body* b);
    void PairNewFixtures();

    /// A fresh, empty simulation with this world's filter and listener in place of the old.
    void NewWorld();
    /// Whether any object that survives scene loads has a collider or body in the world.
    bool SurvivorsInWorld() const;
    /// While dropping all: forgets a leaving collider without touching Box2D beyond clearing
    /// its fixture's owner, so that queries until the reset skip it.
    void DropCollider(Collider2D& c);
    void DropBody(Rigidbody2D& rb);
    /// Replaces the simulation, the ray grids, the trigger pairs and every record at once.
    /// Returns what was still registered (added while the scene went), to be entered anew.
    struct Kept {
        std::vector<Collider2D*> colliders;
        std::vector<Rigidbody2D*> bodies;
    };
    Kept Reset();

    // Bodies (PhysicsSync.cpp).
    int EnsureBody(Rigidbody2D& rb);
    void UpdateEnabled(int slot);
    void ApplySettings(BodyRecord& br);
    void RefreshMass(BodyRecord& br);
    void PushBodyPose(BodyRecord& br);
    void ReleaseBody(Rigidbody2D& rb);
    void ForgetPairsOf(BodyRecord& br);

    // Colliders (PhysicsSync.cpp).
    ColliderShape BodyShape(const ColliderRecord& rec, const Rigidbody2D* rb) const;
    void CreateFixture(ColliderRecord& rec, b2Body* body);
    void DestroyFixture(ColliderRecord& rec);
    void RetireStaticFixture(ColliderRecord& rec);
    void RebuildChunk(int chunk);
    /// Rebuilds the chunk once its retired fixtures outnumber the live ones three to one.
    void RebuildChunkIfWorth(int chunk);
    void SetFixtureShape(ColliderRecord& rec, const ColliderShape& shape, b2Body* body);
    void MoveStaticProxy(ColliderRecord& rec);
    /// Enters a static fixture in the ray index (again, when it is in already).
    void IndexForRays(ColliderRecord& rec);
    void UnindexForRays(ColliderRecord& rec);
    /// The broad-phase proxy of a fixture on a shared static body, looked up once.
    int StaticProxyId(ColliderRecord& rec);
    /// Moves a retired fixture's proxy out of the play area (see RetireStaticFixture).
    void ParkProxy(int proxyId);
    int TakeChunkPlace();
    void ReleaseChunkPlace(int chunk);
    void Attach(ColliderRecord& rec);
    void Detach(ColliderRecord& rec);
    void SyncCollider(ColliderRecord& rec);
    void SyncStatic(ColliderRecord& rec);
    void SyncPending();
    void SyncLayersOnBodies();
    /// Pending colliders, then whatever moved since the last sync.
    void SyncAll();

    // Step (PhysicsWorld.cpp, PhysicsTriggers.cpp).
    void WriteBack();
    void CollectTriggers();

    // Queries (PhysicsQueries.cpp).
    int Query(const b2Shape& shape, const b2Transform& xf, uint32_t mask,
              std::vector<Collider2D*>& results, bool firstOnly);
    /// Into `hit`, the nearest hit of the ray from p1 to p2 (`distance` world units) on
    /// `layerMask`: static fixtures through the ray grids, bodies from `bodyFixtures`, which
    /// must hold every one of BodyFixtures() whose box the ray's reach touches, in that order.
    void CastRay(b2Vec2 p1, b2Vec2 p2, float distance, uint32_t layerMask,
                 std::span<const BodyFixture> bodyFixtures, RayHit& hit);
    /// Makes `hit` the result of a hit on `f` at `fraction` of a ray `distance` long, keeping
    /// the references it holds that already name the right targets.
    void FillHit(RayHit& hit, b2Fixture* f, b2Vec2 point, b2Vec2 normal, float fraction,
                 float distance);
    /// Makes `hit` a miss.
    static void ClearHit(RayHit& hit);
};

}  // namespace platform
