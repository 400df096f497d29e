#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/Math.h"

namespace platform {

class SceneObject;

/// Hears when watched objects move in the world: their own transform changed, an ancestor's
/// did, or they were re-parented. A watcher holds one of a few slots for as long as it lives;
/// the physics world and the render world are watchers, so their per-step cost follows what
/// moved rather than everything in the scene.
class TransformWatcher {
public:
    /// At most this many watchers at once.
    static constexpr int kMaxWatchers = 32;

    TransformWatcher();
    TransformWatcher(const TransformWatcher&) = delete;
    TransformWatcher& operator=(const TransformWatcher&) = delete;

    /// Called from inside the change, once per change: note it, do not touch the hierarchy.
    virtual void TransformMoved(SceneObject& moved) = 0;

    uint32_t watcherBit() const { return bit_; }

protected:
    virtual ~TransformWatcher();

private:
    uint32_t bit_;
};

/// Position, rotation and scale of a scene object relative to its parent. The game turns
/// objects only about z; world values are derived through the parent chain.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    const Vec3& localPosition() const { return localPosition_; }
    /// Degrees; only z takes part in the world transform.
    const Vec3& localEulerAngles() const { return localEulerAngles_; }
    const Vec3& localScale() const { return localScale_; }
    // Every change goes through a setter, so what moved can be told from what did not.
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Touch();
    }
    void SetLocalEulerAngles(Vec3 degrees) {
        localEulerAngles_ = degrees;
        Touch();
    }
    void SetLocalRotationZ(float degrees) {
        localEulerAngles_.z = degrees;
        Touch();
    }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Touch();
    }
    /// Grows by one on every change of this transform's own local values.
    uint64_t version() const { return version_; }

    /// `watcher` hears of every later move of this object (see TransformWatcher). Watching
    /// lasts while the object lives; a watcher ignores objects it no longer cares about.
    void AddWatcher(const TransformWatcher& watcher);

    SceneObject& sceneObject() const { return *owner_; }
    Transform* parent() const;
    int childCount() const;
    Transform& GetChild(int index) const;
    /// Re-parents the object (null: to its scene's root). Keeps the world pose by default.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    /// Moves the object to the front of its parent's children (or its scene's roots).
    void SetAsFirstSibling();

    Vec3 position() const;
    void SetPosition(Vec3 world);
    /// World rotation about z, degrees.
    float rotationZ() const;
    void SetRotationZ(float worldDegrees);
    Vec3 eulerAngles() const { return {0, 0, rotationZ()}; }
    /// Product of the scales down the chain.
    Vec3 lossyScale() const;
    /// World directions of the local x and y axes.
    Vec2 right() const;
    Vec2 up() const;
    void SetUp(Vec2 direction) { SetRotationZ(mathf::FacingAngle(direction)); }

    Vec3 TransformPoint(Vec3 local) const;
    /// Calls `f(world point)` for each of `count` local points, exactly as TransformPoint maps
    /// them, with each level's turn worked out once rather than per point.
    template <class F>
    void TransformPoints(const Vec3* local, size_t count, F&& f) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    /// InverseTransformPoint of `count` points from `world` into `local`, each level's turn
    /// worked out once rather than per point.
    void InverseTransformPoints(const Vec3* world, Vec3* local, size_t count) const;
    Vec2 TransformDirection(Vec2 local) const;
    Vec2 InverseTransformDirection(Vec2 world) const;

private:
    friend class SceneObject;

    /// One level of the way up to the world: this transform's scale, turn and place.
    Vec3 ToParent(Vec3 p, const mathf::Turn& turn) const {
        Vec2 r = turn.Apply({p.x * localScale_.x, p.y * localScale_.y});
        return {r.x + localPosition_.x, r.y + localPosition_.y,
                p.z * localScale_.z + localPosition_.z};
    }

    void Touch() {
        ++version_;
        if (subtreeWatchers_) NotifyMoved();
    }
    /// Tells the watchers of this object and of everything below it.
    void NotifyMoved();
    /// Makes the chain above this object lead down to its watchers.
    void PropagateWatchersUp();

    SceneObject* owner_;
    Vec3 localPosition_;
    Vec3 localEulerAngles_;
    Vec3 localScale_ = Vec3::One();
    uint64_t version_ = 0;
    uint32_t watchers_ = 0;         // watchers of this object itself
    uint32_t subtreeWatchers_ = 0;  // watchers of it or anything below: where a move must reach
};

template <class F>
void Transform::TransformPoints(const Vec3* local, size_t count, F&& f) const {
    constexpr int kMaxDepth = 16;
    const Transform* chain[kMaxDepth];
    mathf::Turn turns[kMaxDepth];
    int depth = 0;
    for (const Transform* t = this; t; t = t->parent()) {
        if (depth == kMaxDepth) {  // deeper than any scene here: point by point
            for (size_t i = 0; i < count; ++i) f(TransformPoint(local[i]));
            return;
        }
        chain[depth] = t;
        turns[depth] = mathf::Turn(t->localEulerAngles_.z);
        ++depth;
    }
    for (size_t i = 0; i < count; ++i) {
        Vec3 p = local[i];
        for (int d = 0; d < depth; ++d) p = chain[d]->ToParent(p, turns[d]);
        f(p);
    }
}

}  // namespace platform
