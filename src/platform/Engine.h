#pragma once
// The engine: owner of scenes, component registry, routines, time and the subsystems
// (physics, input, rendering) that plug into the frame.
//
// One frame of real duration dt (clamped to 1/3 s):
//   1. input is sampled (Subsystem::SampleInput);
//   2. scaled time feeds a fixed-step accumulator; per due step: PhysicsStep on every enabled
//      component, routines waiting for NextPhysicsStep, Subsystem::PhysicsWorldStep;
//   3. OnFirstUpdate where due, then Update;
//   4. routines whose wait is over resume;
//   5. LateUpdate, Subsystem::AfterLateUpdate (visibility), OnImmediateGui, Subsystem::Render;
//   6. deferred destroys, then a pending scene load.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/Component.h"
#include "platform/RoutineScheduler.h"
#include "platform/Template.h"

namespace platform {

class Component;
class Scene;
class SceneObject;
struct SceneBuild;
struct AsyncLoad;

/// A piece of the engine that takes part in the frame. Hooks are empty by default.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void SampleInput() {}
    virtual void PhysicsWorldStep(float fixedDt) {}
    virtual void AfterLateUpdate() {}
    virtual void Render() {}
    virtual void EndFrame() {}
    /// The engine is going: every object is destroyed next, then the subsystems.
    virtual void BeforeShutdown() {}
    /// The active scene's objects are all destroyed between these two calls (a scene load).
    virtual void BeforeSceneUnload() {}
    virtual void AfterSceneUnload() {}
};

class Engine {
public:
    /// Creates the engine and makes it current. One engine at a time.
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();

    /// Runs one frame of `realDt` seconds.
    void Step(double realDt);
    /// Runs `frames` frames of `dt` each.
    void StepFrames(int frames, double dt = 1.0 / 30.0);
    /// Runs frames of `dt` until `done()` holds or `maxFrames` ran; returns whether it held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames, double dt = 1.0 / 30.0);

    void ApplicationPause(bool paused);
    void ApplicationQuit();
    /// Asks the loop driver to stop after the current frame, as closing the window would.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    /// Whether destroys asked for this frame are still to be carried out (at its end).
    bool destroysPending() const { return !destroyObjects_.empty() || !destroyComponents_.empty(); }

    /// The subsystem of type T, created on first request.
    template <class T>
    T& GetOrAddSubsystem() {
        if (auto* s = GetSubsystem<T>()) return *s;
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        subsystems_.push_back({QueryKey<T>(), std::move(owned)});
        return ref;
    }
    template <class T>
    T* GetSubsystem() const {
        const size_t key = QueryKey<T>();
        for (auto& [k, s] : subsystems_)
            if (k == key) return static_cast<T*>(s.get());
        return nullptr;
    }

    RoutineScheduler& routines() { return routines_; }

    /// Calls `f` on every registered component that is not being destroyed, in creation order.
    template <class F>
    void ForEachComponent(F&& f) {
        for (size_t i = 0; i < registry_.size(); ++i)
            if (Component* c = registry_[i]; c && !IsDying(*c)) f(*c);
    }
    /// The first component, in creation order, that is a T (or derives from one) and that
    /// `accept` takes; null when none. Costs the components of matching types, not all.
    template <class T, class Accept>
    T* FindFirstOfType(Accept&& accept);
    /// Calls `f(T&)` on every component that is a T, in creation order.
    template <class T, class F>
    void ForEachOfType(F&& f);
    /// Visits every object of every loaded scene, depth first.
    void ForEachObject(const std::function<void(SceneObject&)>& f);

    // Time state, read through platform::Time.
    struct Clock {
        float timeScale = 1;
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float fixedDeltaTime = 0.02f;
        double time = 0;
        double realtime = 0;
        long frame = 0;
        long physicsSteps = 0;
        int targetFrameRate = 30;
        bool inPhysicsStep = false;
        double accumulator = 0;
    };
    Clock& clock() { return clock_; }

    Scene& activeScene() { return *active_; }
    Scene& survivorScene() { return *survivors_; }

private:
    friend class SceneObject;
    friend class Component;
    friend class SceneManager;
    friend class Transform;
    friend SceneObject& Instantiate(const Template&, Vec3, float, SceneObject*);
    friend void Destroy(SceneObject&);
    friend void Destroy(Component&);
    friend void SurviveSceneLoads(SceneObject&);

    static bool IsDying(const Component& c);
    void Register(Component& c);
    void Unregister(Component& c);
    void RunStarts();
    template <class Call>
    void RunHook(FrameHook hook, Call&& call);
    template <class F>
    void ForEachSubsystem(F&& f);
    void PhysicsPhase(double scaledDt);
    void QueueDestroy(SceneObject& o);
    void QueueDestroy(Component& c);
    void FlushDestroys();
    /// Calls OnDisable/OnDestroy, takes the object out of the scene and every Ref, then hands
    /// its memory to the buried list, whose release takes it out of the registry. `inert`: no
    /// component below ever went live or was created, so there is nothing to call.
    void DestroyNow(SceneObject& o, bool inert = false);
    /// Takes `o` out of its parent or scene and hands it to the buried list.
    void Bury(SceneObject& o, size_t objects, bool registered, std::vector<size_t> childObjects);
    /// Deletes the oldest buried objects until about `objects` have gone: whole subtrees, or
    /// a large one's children one at a time.
    void ReleaseBuried(size_t objects);
    void CompactRegistry();
    /// Runs the creation calls a construction held back, root first.
    void SyncTree(SceneObject& root);
    void DoSceneLoad(int index);
    void MoveToSurvivors(SceneObject& root);
    /// Depth first over `o` and its descendants (a template: destroy and sync call it per object).
    template <class F>
    static void ForEachObjectIn(SceneObject& o, F&& f);

    Clock clock_;
    RoutineScheduler routines_;
    std::vector<Component*> registry_;
    std::vector<Component*> hookLists_[static_cast<int>(FrameHook::Count)];
    size_t registryHoles_ = 0;
    std::vector<Ref<Component>> pendingStarts_;  // went live, OnFirstUpdate still due
    std::vector<Ref<SceneObject>> constructedRoots_;
    struct QueuedDestroy {
        Ref<SceneObject> object;
        bool inert = false;
        // Inert trees note their lives and size as they are queued: unless something joins a
        // dying tree meanwhile, the flush buries them without walking them again.
        size_t firstLife = 0, lives = 0, objects = 0;
        uint64_t joinsAtQueue = 0;
    };
    std::vector<QueuedDestroy> destroyObjects_;
    std::vector<Life> queuedLives_;  // of the inert trees queued, until the flush
    std::vector<Ref<Component>> destroyComponents_;
    // Destroyed objects whose memory has yet to go back: a maze's finish destroys thousands of
    // objects at once, and freeing them all in that frame would cost as much as the rest of it.
    // Nothing can reach them any more; each frame releases a share (see Step).
    struct Buried {
        std::unique_ptr<SceneObject> root;
        size_t objects = 0;
        bool registered = false;  // its components are still in the registry, dying
        // Objects below each child of the root, in the order of its children, while their
        // memory is to go a child at a time (a large tree: the maze's cells hang from one
        // object); empty otherwise.
        std::vector<size_t> childObjects;
    };
    // A deque: growing it by thousands in one frame takes no large block that would make the
    // allocator sweep up everything freed before.
    std::deque<Buried> buried_;
    int constructing_ = 0;
    bool quitRequested_ = false;
    // Grows whenever an object or a component joins an object being destroyed (created under
    // it, added to it, moved under it): a destroy that saw it unchanged knows the tree it walked
    // is the tree it takes.
    uint64_t dyingTreeJoins_ = 0;
    std::vector<Life> endingLives_;  // lives a destroy under way ends once its calls are made
    std::vector<size_t> childObjects_;  // its root's children's subtree sizes, as it counts them

    std::unique_ptr<Scene> survivors_;
    std::unique_ptr<Scene> active_;
    std::vector<SceneBuild> buildList_;
    int pendingLoad_ = -1;
    std::vector<std::shared_ptr<AsyncLoad>> pendingAsync_;

    // By QueryKey of their exact type: every ray and query finds the physics world here, and
    // comparing type names (a strcmp each) cost more than some of the queries.
    std::vector<std::pair<size_t, std::unique_ptr<Subsystem>>> subsystems_;

    // Components by exact type, each list in creation order, so that looking one type up
    // skips the others. Whether a list's type is a T is learnt from one of its members.
    struct TypeList {
        std::type_index type;
        std::vector<Component*> items;  // null: unregistered, until compaction
        // By QueryKey of the type asked about: 0 not learnt yet, 1 no, 2 yes. A look-up by
        // number: comparing type_index names (a strcmp each) over every list cost more than
        // the search it served.
        std::vector<uint8_t> isA;
    };
    std::vector<TypeList> typeLists_;
    // The list of each type_info object seen, found by its address: comparing type_index
    // compares names (a strcmp each) whenever the addresses differ, and a maze's build
    // registers thousands of components against ~60 lists.
    std::vector<std::pair<const std::type_info*, int>> typeListOfInfo_;
    int TypeListOf(const std::type_info& info);
    template <class T>
    bool ListIsA(TypeList& list);
    static size_t NextQueryKey();
    /// A small number for each type ever looked up, given the first time it is asked for.
    template <class T>
    static size_t QueryKey() {
        static const size_t key = NextQueryKey();
        return key;
    }
};

template <class T>
bool Engine::ListIsA(TypeList& list) {
    const size_t key = QueryKey<T>();
    if (key < list.isA.size() && list.isA[key] != 0) return list.isA[key] == 2;
    for (Component* c : list.items)
        if (c) {
            const bool yes = dynamic_cast<T*>(c) != nullptr;
            if (list.isA.size() <= key) list.isA.resize(key + 1, 0);
            list.isA[key] = yes ? 2 : 1;
            return yes;
        }
    return false;  // nothing in it to find; asked again once it has members
}

template <class T, class Accept>
T* Engine::FindFirstOfType(Accept&& accept) {
    Component* best = nullptr;
    for (TypeList& list : typeLists_) {
        if (!ListIsA<T>(list)) continue;
        for (Component* c : list.items) {
            if (!c || IsDying(*c)) continue;
            if (best && c->slot_ > best->slot_) break;  // later than what another list gave
            if (!accept(*dynamic_cast<T*>(c))) continue;
            best = c;
            break;
        }
    }
    return best ? dynamic_cast<T*>(best) : nullptr;
}

template <class T, class F>
void Engine::ForEachOfType(F&& f) {
    std::vector<Component*> found;
    for (TypeList& list : typeLists_)
        if (ListIsA<T>(list))
            for (Component* c : list.items)
                if (c && !IsDying(*c)) found.push_back(c);
    std::sort(found.begin(), found.end(),
              [](const Component* a, const Component* b) { return a->slot_ < b->slot_; });
    for (Component* c : found) f(*dynamic_cast<T*>(c));
}

}  // namespace platform
