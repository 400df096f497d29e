#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/physics/RayHit.h"

namespace platform {

class Collider2D;
class Rigidbody2D;
enum class ForceMode2D;

/// The engine's 2D physics world (Box2D inside). Created on first use by a body, a collider or
/// a query, one per engine; game code reaches it through `Physics2D`. Each fixed step it pushes
/// transform changes into the simulation, steps it once, writes moving bodies back into their
/// transforms and then makes the trigger start/end calls.
class PhysicsWorld : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The current engine's world, created on first request.
    static PhysicsWorld& Get();

    void PhysicsWorldStep(float fixedDt) override;
    /// The world goes with the engine: leaving colliders need no tidying of shared bodies.
    void BeforeShutdown() override;
    /// A scene's colliders leave all at once: shared bodies are not tidied for each of them.
    void BeforeSceneUnload() override;
    void AfterSceneUnload() override;
    /// Pushes colliders switched on since the last step and the transforms that moved since the
    /// last sync into the simulation now; costs what moved, not what exists. Queries see new
    /// colliders by themselves; moved transforms only after a step or this call.
    void SyncTransforms();

    // Queries; see Physics2D.
    RayHit Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask);
    void Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask, RayHit& result);
    /// Into hits[i], what Raycast(origin, directions[i], distance, layerMask) answers, bit for
    /// bit; the work the rays share is done once (see Physics2D::Raycasts).
    void Raycasts(Vec2 origin, std::span<const Vec2> directions, float distance, uint32_t layerMask,
                  std::span<RayHit> hits);
    /// Clear `results`, fill it in collider order and return the count.
    int OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask,
                         std::vector<Collider2D*>& results);
    int OverlapBoxAll(Vec2 center, Vec2 size, uint32_t layerMask,
                      std::vector<Collider2D*>& results);
    /// The first overlapping collider in collider order, or null.
    Collider2D* OverlapCircle(Vec2 center, float radius, uint32_t layerMask);
    Collider2D* OverlapBox(Vec2 center, Vec2 size, uint32_t layerMask);

    /// Grows whenever a collider on one of the layers of `layerMask` entered or left the
    /// simulation or moved or changed shape in it (as of the last sync): what a holder of
    /// query results compares to tell whether asking again could answer differently.
    uint64_t ChangeCount(uint32_t layerMask) const;

    /// Layer collision matrix: whether colliders on layers `a` and `b` (0..31) touch at all.
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    /// The layers that colliders on `layer` touch, as a mask.
    uint32_t GetLayerCollisionMask(int layer) const;

    /// Counters for tests and benchmarks. `box*Contacts` count the simulation's own contact
    /// begin/end events, which the trigger calls do not follow one to one.
    struct Stats {
        int bodies = 0;        ///< simulation bodies, the shared static ones included
        int colliders = 0;     ///< shapes in the simulation
        int triggerPairs = 0;  ///< overlapping trigger pairs after the last step
        long boxBeginContacts = 0;
        long boxEndContacts = 0;
    };
    Stats stats() const;

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    friend class RayFan;
    friend class OverlapArea;

    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void ColliderShapeChanged(Collider2D& c);
    void ColliderMaterialChanged(Collider2D& c);

    void BodyActivityChanged(Rigidbody2D& rb);
    void BodySettingsChanged(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    Vec2 BodyVelocity(const Rigidbody2D& rb) const;
    float BodyAngularVelocity(const Rigidbody2D& rb) const;
    void SetBodyVelocity(Rigidbody2D& rb, Vec2 velocity, float degreesPerSecond);
    void AddBodyForce(Rigidbody2D& rb, Vec2 force, ForceMode2D mode);
    Vec2 BodyPosition(const Rigidbody2D& rb) const;
    float BodyRotation(const Rigidbody2D& rb) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
