// Engine calls that change the scene while the engine is walking it: routines that stop
// themselves from inside a wait, templates built inside templates, children that leave
// their parent while it is being switched off or destroyed.
#include <algorithm>
#include <array>
#include <utility>
#include <string>
#include <vector>

#include "EngineFixture.h"

using namespace platform;
using testing_support::EngineTest;

namespace {

using Recorder = testing_support::LifecycleRecorder;

/// Waits on a predicate that switches its own object off (or destroys it) before answering.
class SelfStoppingWaiter : public Component {
public:
    enum class How { SwitchOff, Destroy, StopAll };
    How how = How::SwitchOff;
    bool resumed = false;

    Routine Wait() {
        co_await WaitUntil{[this] { return Stop(); }};
        resumed = true;
    }

private:
    bool Stop() {
        switch (how) {
            case How::SwitchOff: sceneObject().SetActive(false); break;
            case How::Destroy: Destroy(sceneObject()); break;
            case How::StopAll: StopAllRoutines(); break;
        }
        return true;
    }
};

TEST_F(EngineTest, Routine_PredicateThatStopsItsOwnRoutineEndsIt) {
    for (auto how : {SelfStoppingWaiter::How::SwitchOff, SelfStoppingWaiter::How::Destroy,
                     SelfStoppingWaiter::How::StopAll}) {
        auto& o = SceneObject::Create("waiter");
        auto& w = o.AddComponent<SelfStoppingWaiter>();
        w.how = how;
        Ref<SelfStoppingWaiter> ref = &w;
        w.StartRoutine(w.Wait());
        Step(2);
        if (ref) {
            EXPECT_FALSE(ref->resumed) << "a stopped routine never resumes";
        }
        EXPECT_EQ(engine.routines().Count(), 0);
    }
}

/// Creates further subsystems from inside its own frame hooks, as lazily made services do.
template <int N>
struct Lazy : Subsystem {};

template <size_t... I>
constexpr auto MakeAdders(std::index_sequence<I...>) {
    return std::array<void (*)(), sizeof...(I)>{
        +[] { Engine::Current().GetOrAddSubsystem<Lazy<static_cast<int>(I)>>(); }...};
}
constexpr auto kAdders = MakeAdders(std::make_index_sequence<96>{});

struct GrowsTheListInItsHooks : Subsystem {
    size_t next = 0;
    std::vector<std::string> hooks;
    void SampleInput() override { Grow("input"); }
    void PhysicsWorldStep(float) override { Grow("physics"); }
    void AfterLateUpdate() override { Grow("late"); }
    void Render() override { Grow("render"); }
    void EndFrame() override { Grow("end"); }
    // Eight new subsystems a call: the list outgrows its storage again and again.
    void Grow(const char* hook) {
        hooks.push_back(hook);
        for (int k = 0; k < 8 && next < kAdders.size(); ++k) kAdders[next++]();
    }
};

TEST_F(EngineTest, EngineCore_SubsystemCreatedInsideAHookDoesNotBreakTheFrame) {
    auto& grower = engine.GetOrAddSubsystem<GrowsTheListInItsHooks>();
    Step(3, 0.05);  // 0.05 s frames: two physics steps in most of them
    EXPECT_EQ(grower.next, kAdders.size());
    for (const char* hook : {"input", "physics", "late", "render", "end"})
        EXPECT_NE(std::find(grower.hooks.begin(), grower.hooks.end(), hook), grower.hooks.end()) << hook;
    EXPECT_NE(engine.GetSubsystem<Lazy<95>>(), nullptr);
}

TEST_F(EngineTest, EngineCore_TemplateBuiltInsideATemplateIsCreatedAfterItsRoot) {
    Template inner("inner", [&](SceneObject& root) { root.AddComponent<Recorder>(&log, "inner:"); });
    Template outer("outer", [&](SceneObject& root) {
        root.AddComponent<Recorder>(&log, "outer:");
        Instantiate(inner, {}, 0, &root);
    });
    Instantiate(outer);
    EXPECT_EQ(log, (std::vector<std::string>{"outer:create", "outer:enable", "inner:create",
                                             "inner:enable"}));
}

/// Leaves its parent for the scene root when switched off or destroyed.
class Detacher : public Component {
public:
    void OnDisable() override {
        if (sceneObject().parent()) transform().SetParent(static_cast<Transform*>(nullptr));
    }
};

TEST_F(EngineTest, EngineCore_ChildLeavingDuringSwitchOffDoesNotHideItsSibling) {
    auto& parent = SceneObject::Create("parent");
    auto& leaver = SceneObject::Create("leaver", &parent);
    leaver.AddComponent<Detacher>();
    auto& stayer = SceneObject::Create("stayer", &parent);
    auto& rec = stayer.AddComponent<Recorder>(&log, "stayer:");
    parent.SetActive(false);
    EXPECT_FALSE(stayer.activeInHierarchy());
    EXPECT_FALSE(rec.isActiveAndEnabled());
    EXPECT_EQ(log.back(), "stayer:disable");
}

TEST_F(EngineTest, EngineCore_ChildLeavingDuringDestroyStillGetsOneDestroyEach) {
    auto& parent = SceneObject::Create("parent");
    auto& leaver = SceneObject::Create("leaver", &parent);
    leaver.AddComponent<Detacher>();
    leaver.AddComponent<Recorder>(&log, "leaver:");
    auto& stayer = SceneObject::Create("stayer", &parent);
    stayer.AddComponent<Recorder>(&log, "stayer:");
    Destroy(parent);
    Step();
    // Everything under the destroyed parent goes, each part with exactly one OnDestroy.
    EXPECT_EQ(Find("leaver"), nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "leaver:destroy"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "stayer:destroy"), 1);
    SceneManager::SetBuildList({{"empty", [] {}}});
    SceneManager::LoadSceneImmediately(0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "leaver:destroy"), 1);
}

TEST_F(EngineTest, Scene_AsyncLoadAskedForWhileAnotherSceneBuildsIsNotDoneEarly) {
    std::shared_ptr<AsyncLoad> next;
    // A start-up scene that moves straight on, as a boot screen does.
    SceneManager::SetBuildList({{"boot", [&] { next = SceneManager::LoadSceneAsync(1); }},
                                {"menu", [] { SceneObject::Create("menu"); }}});
    auto boot = SceneManager::LoadSceneAsync(0);
    Step();
    EXPECT_TRUE(boot->done);
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->done) << "the menu is not loaded yet";
    EXPECT_EQ(Find("menu"), nullptr);
    Step();
    EXPECT_TRUE(next->done);
    EXPECT_NE(Find("menu"), nullptr);
}

/// Undoes itself in OnFirstUpdate, as one-shot setup components do, and counts later calls.
class OneShot : public Component {
public:
    enum class How { DestroySelf, DestroyObject, Disable, SwitchOff };
    explicit OneShot(How how) : how_(how) {}
    int updates = 0, steps = 0;
    void OnFirstUpdate() override {
        switch (how_) {
            case How::DestroySelf: Destroy(*this); break;
            case How::DestroyObject: Destroy(sceneObject()); break;
            case How::Disable: SetEnabled(false); break;
            case How::SwitchOff: sceneObject().SetActive(false); break;
        }
    }
    void Update() override { ++updates; }
    void PhysicsStep() override { ++steps; }

private:
    How how_;
};

TEST_F(EngineTest, EngineCore_ComponentUndoneInItsFirstUpdateGetsNoFrameCall) {
    for (auto how : {OneShot::How::DestroySelf, OneShot::How::DestroyObject, OneShot::How::Disable,
                     OneShot::How::SwitchOff}) {
        // Reached first by the physics step (long frame) or by Update (short frame).
        for (double dt : {0.05, 0.001}) {
            Ref<SceneObject> o = &SceneObject::Create("one shot");
            Ref<OneShot> shot = &o->AddComponent<OneShot>(how);
            engine.clock().accumulator = 0;
            Step(1, dt);
            if (shot) {
                EXPECT_EQ(shot->updates, 0) << static_cast<int>(how) << " dt " << dt;
                EXPECT_EQ(shot->steps, 0) << static_cast<int>(how) << " dt " << dt;
            }
            if (o) Destroy(*o);
            Step(1, 0.001);
        }
    }
}

/// Keeps a routine parked inside a nested wait.
class Nester : public Component {
public:
    int resumed = 0;
    Routine Leaf() {
        co_await NextFrame{};
        co_await WaitSeconds{10};
        ++resumed;
    }
    Routine Middle() {
        co_await Leaf();
        ++resumed;
    }
    Routine Top() {
        co_await Middle();
        ++resumed;
    }
};

TEST_F(EngineTest, Routine_NestedChainStoppedFromOutsideOrByTeardownEndsCleanly) {
    struct Case {
        const char* name;
        void (*stop)(Nester&, RoutineHandle);
    };
    const Case cases[] = {
        {"stop by handle", [](Nester& n, RoutineHandle h) { n.StopRoutine(h); }},
        {"stop all", [](Nester& n, RoutineHandle) { n.StopAllRoutines(); }},
        {"switch off", [](Nester& n, RoutineHandle) { n.sceneObject().SetActive(false); }},
        {"destroy", [](Nester& n, RoutineHandle) { Destroy(n.sceneObject()); }},
        {"destroy the component", [](Nester& n, RoutineHandle) { Destroy(n); }},
        {"left to the engine's teardown", [](Nester&, RoutineHandle) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& n = SceneObject::Create("nester").AddComponent<Nester>();
        Ref<Nester> ref = &n;
        RoutineHandle h = n.StartRoutine(n.Top());
        Step(3);
        c.stop(n, h);
        Step(1);
        if (ref) { EXPECT_EQ(ref->resumed, 0); }
    }
    EXPECT_EQ(engine.routines().Count(), 1) << "only the one left running";
}

TEST_F(EngineTest, EngineCore_TemplateBuilderTouchingLiveObjectsTakesEffectAtOnce) {
    auto& hud = SceneObject::Create("hud");
    hud.AddComponent<Recorder>(&log, "hud:");
    auto& manager = SceneObject::Create("manager");
    Template tpl("panel", [&](SceneObject& root) {
        root.AddComponent<Recorder>(&log, "panel:");
        hud.SetActive(false);                           // the panel replaces the hud
        manager.AddComponent<Recorder>(&log, "hook:");  // and hooks itself into a manager
    });
    log.clear();
    Instantiate(tpl);
    EXPECT_EQ(log, (std::vector<std::string>{"hud:disable", "hook:create", "hook:enable",
                                             "panel:create", "panel:enable"}));
    EXPECT_FALSE(hud.GetComponent<Recorder>()->isActiveAndEnabled());
    EXPECT_TRUE(manager.GetComponent<Recorder>()->isActiveAndEnabled());
}

/// Readies its state in OnFirstUpdate and checks it in every later per-frame call.
class ReadiesFirst : public Component {
public:
    std::vector<std::string> early;  // calls that came before OnFirstUpdate
    void OnFirstUpdate() override { ready_ = true; }
    void LateUpdate() override { Check("late"); }
    void OnImmediateGui() override { Check("gui"); }

private:
    void Check(const char* call) {
        if (!ready_) early.push_back(call);
    }
    bool ready_ = false;
};

/// Adds a ReadiesFirst to its object in its first Update, after the frame's starts ran.
class AddsLate : public Component {
public:
    ReadiesFirst* added = nullptr;
    void Update() override {
        if (!added) added = &sceneObject().AddComponent<ReadiesFirst>();
    }
};

TEST_F(EngineTest, EngineCore_ComponentAddedInUpdateGetsNoFrameCallBeforeItsFirstUpdate) {
    auto& adder = SceneObject::Create("adder").AddComponent<AddsLate>();
    Step(3);
    ASSERT_NE(adder.added, nullptr);
    EXPECT_TRUE(adder.added->early.empty()) << adder.added->early.front();
}

}  // namespace
