#pragma once
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace platform {

class SceneObject;
class Transform;
class Collider2D;

/// Base of every behaviour. The engine calls the virtual hooks at fixed points of the frame
/// (see Engine.h); all of them are empty by default.
class Component : public Tracked {
public:
    Component() = default;
    ~Component() override;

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

    // Engine calls.
    virtual void OnCreate() {}        ///< once, when the object is first active
    virtual void OnEnable() {}
    virtual void OnFirstUpdate() {}   ///< before the first Update or PhysicsStep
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

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;  // OnCreate has run
    bool live_ = false;     // between OnEnable and OnDisable
    bool started_ = false;  // OnFirstUpdate has run
    int slot_ = -1;         // index in the engine's registry
    int routineCount_ = 0;
};

}  // namespace platform

// Components are always used with their objects.
#include "platform/SceneObject.h"
