#pragma once
#include <type_traits>

#include "platform/Ref.h"
#include "platform/Routine.h"

namespace platform {

class SceneObject;
class Transform;
class Collider2D;

/// Per-frame hooks a component type overrides; the frame loop calls only those.
enum class FrameHook { PhysicsStep, Update, LateUpdate, ImmediateGui, Count };

/// The engine's own component families that its watchers look for among an object's
/// components whenever the object moves: telling them by this tag costs nothing, where a
/// dynamic_cast per component per move cost more than the move.
enum class EngineKind : unsigned char { Other, Renderer, Collider2D, Rigidbody2D };

/// Base of every behaviour. The engine calls the virtual hooks at fixed points of the frame
/// (see Engine.h); all of them are empty by default. Override hooks as public members:
/// AddComponent reads which per-frame hooks a type overrides, so that the frame loop skips
/// components with nothing to do.
class Component : public Tracked {
public:
    Component() = default;
    ~Component() override;

    /// Which engine family this component belongs to (set by the family's base class).
    EngineKind engineKind() const { return kind_; }

    /// The owning object; valid for the component's whole life (not inside the constructor).
    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    /// Switches per-frame calls on or off; fires OnEnable/OnDisable when the object is active.
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }

    template <class T>
    T* GetComponent() const;

    /// Runs the routine's first step now, up to its first `co_await`. Refused (with a warning)
    /// while the object is switched off.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    explicit Component(EngineKind kind) : kind_(kind) {}

public:
    // Engine calls.
    virtual void OnCreate() {}  ///< once, when the object is first active
    virtual void OnEnable() {}
    virtual void OnFirstUpdate() {}  ///< before the first Update or PhysicsStep
    virtual void PhysicsStep() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerStart(Collider2D& other) {}
    virtual void OnTriggerEnd(Collider2D& other) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnParticleHit(SceneObject& other) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnImmediateGui() {}

private:
    friend class SceneObject;
    friend class Engine;
    friend class RoutineScheduler;

    /// Brings the lifecycle up to date with the enabled flag and the object's activity.
    void Sync();
    void EnsureStarted();

    // What a destroy reads of every component comes first, beside the base's fields, so
    // that a tree of thousands going costs one cache line a component where it can.
    bool enabled_ = true;
    bool created_ = false;  // OnCreate has run
    bool live_ = false;     // between OnEnable and OnDisable
    bool started_ = false;  // OnFirstUpdate has run
    EngineKind kind_ = EngineKind::Other;
    int routineCount_ = 0;
    SceneObject* owner_ = nullptr;
    unsigned hooks_ = 0;  // bit per FrameHook the concrete type overrides
    int slot_ = -1;       // index in the engine's registry
    int typeList_ = -1;   // the engine's list of components of this exact type
    int typeSlot_ = -1;   // index in that list
    int hookSlots_[static_cast<int>(FrameHook::Count)] = {-1, -1, -1, -1};
};

/// The FrameHook bits of T: a hook counts as overridden when T or a base between it and
/// Component declares it (the member pointer then names that class, not Component).
template <class T>
constexpr unsigned FrameHooksOf() {
    using Plain = void (Component::*)();
    unsigned m = 0;
    auto bit = [](FrameHook h) { return 1u << static_cast<int>(h); };
    if constexpr (!std::is_same_v<decltype(&T::PhysicsStep), Plain>)
        m |= bit(FrameHook::PhysicsStep);
    if constexpr (!std::is_same_v<decltype(&T::Update), Plain>) m |= bit(FrameHook::Update);
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Plain>) m |= bit(FrameHook::LateUpdate);
    if constexpr (!std::is_same_v<decltype(&T::OnImmediateGui), Plain>)
        m |= bit(FrameHook::ImmediateGui);
    return m;
}

}  // namespace platform

// Components are always used with their objects.
#include "platform/SceneObject.h"
