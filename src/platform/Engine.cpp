#include "platform/Engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdint>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <stdexcept>

#include "platform/Component.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/tools/FrameProfile.h"

namespace platform {
namespace {
Engine* g_engine = nullptr;
constexpr double kMaxFrame = 1.0 / 3.0;
// Destroyed objects whose memory a frame gives back: a few tenths of a millisecond.
constexpr size_t kReleasedPerFrame = 1000;
}  // namespace

template <class F>
void Engine::ForEachObjectIn(SceneObject& o, F&& f) {
    f(o);
    for (size_t i = 0; i < o.children_.size(); ++i) ForEachObjectIn(*o.children_[i], f);
}

/// Whether the frame loop calls this registry slot's component.
static bool Runs(const Component* c) {
    return c && c->isActiveAndEnabled() && !c->IsDying();
}

size_t Engine::NextQueryKey() {
    static size_t next = 0;
    return next++;
}

Engine::Engine()
    : survivors_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      active_(std::make_unique<Scene>("Untitled", -1)) {
    if (g_engine) throw std::logic_error("only one platform::Engine may exist at a time");
    g_engine = this;
#if defined(__GLIBC__)
    // glibc keeps freed small blocks aside and merges them all at the next large request: after
    // a maze's thousands of objects go, that one request would cost milliseconds. Merging each
    // block as it is freed spreads the cost over the frames that free them.
    mallopt(M_MXFAST, 0);
#endif
}

Engine::~Engine() {
    // Objects first (their OnDestroy may still talk to subsystems), then the subsystems.
    ForEachSubsystem([](Subsystem& s) { s.BeforeShutdown(); });
    for (Scene* s : {active_.get(), survivors_.get()})
        while (!s->roots_.empty()) DestroyNow(*s->roots_.back());
    ReleaseBuried(SIZE_MAX);
    subsystems_.clear();
    g_engine = nullptr;
}

Engine& Engine::Current() {
    assert(g_engine && "no platform::Engine exists");
    return *g_engine;
}

bool Engine::Exists() {
    return g_engine != nullptr;
}

bool Engine::IsDying(const Component& c) {
    return c.IsDying();
}

void Engine::Register(Component& c) {
    c.slot_ = static_cast<int>(registry_.size());
    registry_.push_back(&c);
    c.typeList_ = TypeListOf(typeid(c));
    TypeList& list = typeLists_[c.typeList_];
    c.typeSlot_ = static_cast<int>(list.items.size());
    list.items.push_back(&c);
    for (int h = 0; h < static_cast<int>(FrameHook::Count); ++h)
        if (c.hooks_ & (1u << h)) {
            c.hookSlots_[h] = static_cast<int>(hookLists_[h].size());
            hookLists_[h].push_back(&c);
        }
}

int Engine::TypeListOf(const std::type_info& info) {
    for (const auto& [seen, index] : typeListOfInfo_)
        if (seen == &info) return index;
    // A type_info not seen before: a new type, or (rarely) a second object for a known one.
    const std::type_index type(info);
    auto list = std::find_if(typeLists_.begin(), typeLists_.end(),
                             [&](const TypeList& l) { return l.type == type; });
    if (list == typeLists_.end())
        list = typeLists_.insert(typeLists_.end(), TypeList{type, {}, {}});
    const int index = static_cast<int>(list - typeLists_.begin());
    typeListOfInfo_.push_back({&info, index});
    return index;
}

void Engine::Unregister(Component& c) {
    if (c.slot_ < 0) return;
    registry_[c.slot_] = nullptr;
    c.slot_ = -1;
    typeLists_[c.typeList_].items[c.typeSlot_] = nullptr;
    c.typeSlot_ = -1;
    for (int h = 0; h < static_cast<int>(FrameHook::Count); ++h)
        if (c.hookSlots_[h] >= 0) {
            hookLists_[h][c.hookSlots_[h]] = nullptr;
            c.hookSlots_[h] = -1;
        }
    ++registryHoles_;
}

void Engine::CompactRegistry() {
    // The loops skip holes, so compaction waits until they are a quarter of the registry:
    // squeezing a registry of many thousand components every frame a few die costs more
    // than skipping the holes.
    if (registryHoles_ == 0 || registryHoles_ * 4 < registry_.size()) return;
    std::erase(registry_, nullptr);
    for (size_t i = 0; i < registry_.size(); ++i) registry_[i]->slot_ = static_cast<int>(i);
    for (TypeList& list : typeLists_) {
        std::erase(list.items, nullptr);
        for (size_t i = 0; i < list.items.size(); ++i)
            list.items[i]->typeSlot_ = static_cast<int>(i);
    }
    for (int h = 0; h < static_cast<int>(FrameHook::Count); ++h) {
        auto& list = hookLists_[h];
        std::erase(list, nullptr);
        for (size_t i = 0; i < list.size(); ++i) list[i]->hookSlots_[h] = static_cast<int>(i);
    }
    registryHoles_ = 0;
}

template <class Call>
void Engine::RunHook(FrameHook hook, Call&& call) {
    // Index loop over the length at entry: components created during the pass wait a frame.
    auto& list = hookLists_[static_cast<int>(hook)];
    const size_t n = list.size();
    if (FrameProfile::enabled()) {
        for (size_t i = 0; i < n; ++i)
            if (Component* c = list[i]; Runs(c)) {
                const auto start = std::chrono::steady_clock::now();
                call(*c);
                const auto end = std::chrono::steady_clock::now();
                FrameProfile::Add(FrameProfile::TypeName(typeid(*c)),
                                  std::chrono::duration<double>(end - start).count());
            }
        return;
    }
    for (size_t i = 0; i < n; ++i)
        if (Component* c = list[i]; Runs(c)) call(*c);
}

template <class F>
void Engine::ForEachSubsystem(F&& f) {
    // Index loop: a hook may create a subsystem on first use, which grows the list.
    for (size_t i = 0; i < subsystems_.size(); ++i) f(*subsystems_[i].second);
}

void Engine::RunStarts() {
    if (pendingStarts_.empty()) return;
    std::vector<Ref<Component>> due;
    due.swap(pendingStarts_);
    // A component that went off again before its start is queued anew when it next goes live,
    // so switched-off components are not rescanned every step.
    for (auto& ref : due)
        if (Component* c = ref.get(); c && !c->started_ && !c->IsDying() && c->live_)
            c->EnsureStarted();
}

void Engine::Step(double realDt) {
    realDt = std::clamp(realDt, 0.0, kMaxFrame);
    clock_.frame++;
    clock_.unscaledDeltaTime = static_cast<float>(realDt);
    clock_.deltaTime = static_cast<float>(realDt * clock_.timeScale);
    clock_.time += realDt * clock_.timeScale;  // summed in double: waits compare against it
    clock_.realtime += realDt;

    ForEachSubsystem([&](Subsystem& s) { s.SampleInput(); });

    PhysicsPhase(realDt * clock_.timeScale);

    RunStarts();
    RunHook(FrameHook::Update, [](Component& c) {
        c.EnsureStarted();
        c.Update();
    });

    {
        ProfileScope scope("routines");
        routines_.ResumeFrame();
    }

    RunHook(FrameHook::LateUpdate, [](Component& c) {
        if (c.started_) c.LateUpdate();
    });
    {
        ProfileScope scope("visibility");
        ForEachSubsystem([&](Subsystem& s) { s.AfterLateUpdate(); });
    }
    RunHook(FrameHook::ImmediateGui, [](Component& c) {
        if (c.started_) c.OnImmediateGui();
    });
    {
        ProfileScope scope("drawing");
        ForEachSubsystem([&](Subsystem& s) { s.Render(); });
    }

    ReleaseBuried(kReleasedPerFrame);
    FlushDestroys();
    if (pendingLoad_ >= 0) {
        int index = std::exchange(pendingLoad_, -1);
        DoSceneLoad(index);
        FlushDestroys();
    }
    CompactRegistry();
    routines_.Compact();
    ForEachSubsystem([&](Subsystem& s) { s.EndFrame(); });
}

void Engine::PhysicsPhase(double scaledDt) {
    const double step = clock_.fixedDeltaTime;
    clock_.accumulator += scaledDt;
    while (clock_.accumulator + 1e-9 >= step) {
        clock_.accumulator -= step;
        clock_.physicsSteps++;
        // Reset even when a hook throws: Time::deltaTime would read the fixed step forever.
        struct InStep {
            bool& flag;
            explicit InStep(bool& f) : flag(f) { flag = true; }
            ~InStep() { flag = false; }
        } inStep(clock_.inPhysicsStep);
        RunStarts();
        RunHook(FrameHook::PhysicsStep, [](Component& c) {
            c.EnsureStarted();
            c.PhysicsStep();
        });
        routines_.ResumePhysics();
        ProfileScope scope("physics world");
        ForEachSubsystem([&](Subsystem& s) { s.PhysicsWorldStep(static_cast<float>(step)); });
    }
}

void Engine::StepFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

bool Engine::StepUntil(const std::function<bool()>& done, int maxFrames, double dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step(dt);
    }
    return done();
}

void Engine::ApplicationPause(bool paused) {
    ForEachComponent([&](Component& c) {
        if (c.sceneObject().activeInHierarchy()) c.OnApplicationPause(paused);
    });
}

void Engine::ApplicationQuit() {
    ForEachComponent([&](Component& c) {
        if (c.sceneObject().activeInHierarchy()) c.OnApplicationQuit();
    });
}

void Engine::ForEachObject(const std::function<void(SceneObject&)>& f) {
    for (Scene* s : {active_.get(), survivors_.get()})
        for (size_t i = 0; i < s->roots_.size(); ++i) ForEachObjectIn(*s->roots_[i], f);
}

void Engine::SyncTree(SceneObject& root) {
    ForEachObjectIn(root, [](SceneObject& each) { each.building_ = false; });
    ForEachObjectIn(root, [](SceneObject& each) {
        for (size_t i = 0; i < each.components_.size(); ++i) each.components_[i]->Sync();
    });
}

void Engine::QueueDestroy(SceneObject& o) {
    if (o.IsDying()) return;
    bool inert = true;
    const size_t firstLife = queuedLives_.size();
    size_t objects = 0;
    ForEachObjectIn(o, [&](SceneObject& each) {
        for (auto& c : each.components_) {
            if (c->routineCount_ > 0) routines_.StopOwner(*c);
            c->MarkDying();
            inert = inert && !c->live_ && !c->created_;
            queuedLives_.push_back(c->LifeToken());
        }
        each.MarkDying();
        queuedLives_.push_back(each.LifeToken());
        ++objects;
    });
    // A dying object never comes on again, so what is inert now stays so until the flush.
    if (!inert) queuedLives_.resize(firstLife);  // its destroy has calls to make: it walks
    destroyObjects_.push_back(
        {&o, inert, firstLife, queuedLives_.size() - firstLife, objects, dyingTreeJoins_});
}

void Engine::QueueDestroy(Component& c) {
    if (c.IsDying()) return;
    routines_.StopOwner(c);
    c.MarkDying();
    destroyComponents_.emplace_back(&c);
}

void Engine::FlushDestroys() {
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto components = std::exchange(destroyComponents_, {});
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c) continue;
            if (c->live_) {
                c->live_ = false;
                c->OnDisable();
            }
            if (c->created_) c->OnDestroy();
            routines_.StopOwner(*c);
            Unregister(*c);
            auto& list = c->owner_->components_;
            std::erase_if(list, [&](const auto& p) { return p.get() == c; });
        }
        auto objects = std::exchange(destroyObjects_, {});
        for (auto& q : objects) {
            SceneObject* o = q.object.get();
            if (!o) continue;
            if (!q.inert || q.joinsAtQueue != dyingTreeJoins_) {
                DestroyNow(*o, q.inert);
                continue;
            }
            // Nothing to call and nothing joined it: the tree as queued is the tree that goes.
            for (size_t i = q.firstLife; i < q.firstLife + q.lives; ++i) queuedLives_[i].End();
            Bury(*o, q.objects, true, {});
        }
    }
    queuedLives_.clear();
}

void Engine::DestroyNow(SceneObject& o, bool inert) {
    // One walk marks the subtree, makes its last calls (an inert subtree has none to make) and
    // notes every life in it; those lives end after the calls, so that Refs within the subtree
    // hold throughout them. The components stay in the registry, dying and skipped, until the
    // memory goes (ReleaseBuried): a scene of thousands is not walked a second time in the frame
    // it goes. Should the calls add to a part of the tree already passed, a second walk takes
    // what they added as before.
    const size_t first = endingLives_.size();  // a call may destroy something else meanwhile
    const size_t firstChild = childObjects_.size();
    const uint64_t joinsBefore = dyingTreeJoins_;
    size_t objects = 0;
    auto last = [&](SceneObject& each) {
        each.MarkDying();
        endingLives_.push_back(each.LifeToken());
        ++objects;
        for (size_t i = 0; i < each.components_.size(); ++i) {
            Component& c = *each.components_[i];
            c.MarkDying();
            endingLives_.push_back(c.LifeToken());
            if (inert) continue;
            // Marked dying, it may start no routine any more: these are all it will have had.
            if (c.routineCount_ > 0) routines_.StopOwner(c);
            if (c.live_) {
                c.live_ = false;
                c.OnDisable();
            }
            if (c.created_) c.OnDestroy();
        }
    };
    // The root, then each child's subtree, counted for the release.
    last(o);
    for (size_t i = 0; i < o.children_.size(); ++i) {
        const size_t before = objects;
        ForEachObjectIn(*o.children_[i], last);
        childObjects_.push_back(objects - before);
    }
    const bool reshaped = dyingTreeJoins_ != joinsBefore;
    if (reshaped) {
        objects = 0;
        ForEachObjectIn(o, [&](SceneObject& each) {
            for (auto& c : each.components_) {
                c->MarkDying();
                routines_.StopOwner(*c);
                Unregister(*c);
                c->Expire();
            }
            each.MarkDying();
            each.Expire();
            ++objects;
        });
    }
    for (size_t i = first; i < endingLives_.size(); ++i) endingLives_[i].End();
    endingLives_.resize(first);
    std::vector<size_t> children;
    if (!reshaped && objects > kReleasedPerFrame)
        children.assign(childObjects_.begin() + static_cast<std::ptrdiff_t>(firstChild),
                        childObjects_.end());
    childObjects_.resize(firstChild);
    Bury(o, objects, !reshaped, std::move(children));
}

void Engine::Bury(SceneObject& o, size_t objects, bool registered,
                  std::vector<size_t> childObjects) {
    auto& list = o.parent_ ? o.parent_->children_ : o.scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &o; });
    if (it == list.end()) return;
    std::unique_ptr<SceneObject> doomed = std::move(*it);
    list.erase(it);
    buried_.push_back({std::move(doomed), objects, registered, std::move(childObjects)});
}

void Engine::ReleaseBuried(size_t objects) {
    auto release = [this](std::unique_ptr<SceneObject> tree, bool registered) {
        if (registered)
            ForEachObjectIn(*tree, [&](SceneObject& each) {
                for (auto& c : each.components_) Unregister(*c);
            });
        tree.reset();
    };
    size_t released = 0;
    while (!buried_.empty() && released < objects) {
        Buried& b = buried_.front();
        if (b.objects > objects - released && !b.childObjects.empty()) {
            // More than this frame's share: its children go one at a time, from the last.
            auto& children = b.root->children_;
            std::unique_ptr<SceneObject> child = std::move(children.back());
            children.pop_back();
            const size_t n = b.childObjects.back();
            b.childObjects.pop_back();
            release(std::move(child), b.registered);
            released += n;
            b.objects -= n;
            continue;
        }
        released += b.objects;
        release(std::move(b.root), b.registered);
        buried_.pop_front();
    }
}

}  // namespace platform
