// Events, scene loading and the shared random generator.
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"

using namespace platform;
using testing_support::EngineTest;

namespace {
class Marker : public Component {};
}  // namespace

TEST_F(EngineTest, Event_SkipsListenersOfDeadOwnersAndKeepsOrder) {
    Event<int> event;
    std::vector<std::string> calls;
    auto& a = SceneObject::Create("a").AddComponent<Marker>();
    auto& b = SceneObject::Create("b").AddComponent<Marker>();
    auto& c = SceneObject::Create("c");
    event.AddListener(a, [&](int v) { calls.push_back("a" + std::to_string(v)); });
    event.AddListener(b, [&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.AddListener(c, [&](int v) { calls.push_back("c" + std::to_string(v)); });
    Destroy(b.sceneObject());
    event.Invoke(1);  // destruction pending: already skipped
    Step();
    event.Invoke(2);  // owner gone
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c1", "a2", "c2"}));
    EXPECT_EQ(event.ListenerCount(), 2);
}

/// Lives are kept in a shared table whose places serve new objects once their old ones have
/// gone: a Ref or a listener of a gone object stays gone whatever comes after it, objects that
/// went in a bunch included, and listeners of one owner are never taken for another's.
TEST_F(EngineTest, Ref_GoneTargetsStayGoneWhenTheirPlacesServeNewObjects) {
    std::vector<Ref<Marker>> gone;
    std::vector<SceneObject*> roots;
    Event<> event;
    int goneCalls = 0;
    for (int i = 0; i < 50; ++i) {
        auto& o = SceneObject::Create("old");
        for (int j = 0; j < 3; ++j) SceneObject::Create("part", &o).AddComponent<Marker>();
        gone.emplace_back(&o.AddComponent<Marker>());
        event.AddListener(*gone.back(), [&goneCalls] { ++goneCalls; });
        roots.push_back(&o);
    }
    for (SceneObject* o : roots) Destroy(*o);
    Step(5);  // destroyed, then their memory back
    std::vector<Ref<Marker>> fresh;
    int freshCalls = 0;
    for (int round = 0; round < 2; ++round) {
        // More than went before, so that every place given back serves again.
        for (int i = 0; i < 450; ++i) {
            fresh.emplace_back(&SceneObject::Create("new").AddComponent<Marker>());
            event.AddListener(*fresh.back(), [&freshCalls] { ++freshCalls; });
        }
        // Half of them go again, so that places are taken and given back more than once.
        for (size_t i = fresh.size() - 450; i < fresh.size(); i += 2)
            Destroy(fresh[i]->sceneObject());
        Step(3);
    }
    for (const auto& ref : gone) EXPECT_FALSE(ref);
    int alive = 0;
    for (size_t i = 0; i < fresh.size(); ++i) {
        EXPECT_EQ(static_cast<bool>(fresh[i]), i % 2 == 1) << i;
        alive += fresh[i] ? 1 : 0;
    }
    event.Invoke();
    EXPECT_EQ(goneCalls, 0);
    EXPECT_EQ(freshCalls, alive);
    // Removing one owner's listeners leaves every other owner's.
    event.RemoveListeners(*fresh[1]);
    freshCalls = 0;
    event.Invoke();
    EXPECT_EQ(freshCalls, alive - 1);
}

TEST_F(EngineTest, Event_ListenerAddedDuringInvokeWaitsForTheNextInvoke) {
    Event<> event;
    auto& owner = SceneObject::Create("o");
    int late = 0, early = 0;
    event.AddListener(owner, [&] {
        ++early;
        event.AddListener(owner, [&] { ++late; });
    });
    event.Invoke();
    EXPECT_EQ(late, 0);
    event.Invoke();
    EXPECT_EQ(early, 2);
    EXPECT_EQ(late, 1);
}

TEST_F(EngineTest, Event_ListenerThatThrowsLeavesTheEventUsable) {
    Event<> event;
    auto& owner = SceneObject::Create("o");
    int later = 0;
    event.AddListener(owner, [] { throw std::runtime_error("listener failed"); });
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    event.AddListener(owner, [&] { ++later; });
    EXPECT_EQ(event.ListenerCount(), 2) << "an addition after the throw counts at once";
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    event.RemoveAllListeners();
    event.AddListener(owner, [&] { ++later; });
    event.Invoke();
    EXPECT_EQ(later, 1);
}

namespace {
class ThrowsInPhysicsStep : public Component {
public:
    bool armed = true;
    void PhysicsStep() override {
        if (std::exchange(armed, false)) throw std::runtime_error("step failed");
    }
};
}  // namespace

TEST_F(EngineTest, Time_PhysicsStepThatThrowsDoesNotLeaveTimeInTheStep) {
    SceneObject::Create("t").AddComponent<ThrowsInPhysicsStep>();
    EXPECT_THROW(Step(1, 0.05), std::runtime_error);
    EXPECT_FLOAT_EQ(Time::deltaTime(), static_cast<float>(0.05)) << "frame time, not the fixed step";
}

TEST_F(EngineTest, Event_RemoveListenersOfOneOwner) {
    Event<> event;
    auto& a = SceneObject::Create("a");
    auto& b = SceneObject::Create("b");
    int calls = 0;
    event.AddListener(a, [&] { calls += 1; });
    event.AddListener(b, [&] { calls += 10; });
    event.AddListener([&] { calls += 100; });
    event.RemoveListeners(a);
    event.Invoke();
    EXPECT_EQ(calls, 110);
}

namespace {
class LoadsInUpdate : public Component {
public:
    int index = 1;
    bool requested = false;
    void Update() override {
        if (requested) return;
        requested = true;
        SceneManager::LoadScene(index);
        EXPECT_EQ(Find("menu object"), &sceneObject()) << "the load waits for the frame's end";
    }
};
}  // namespace

TEST_F(EngineTest, Scene_LoadRequestedMidFrameHappensAtFrameEndAndKeepsSurvivors) {
    int gameBuilds = 0;
    SceneManager::SetBuildList({
        {"menu", [] { SceneObject::Create("menu object").AddComponent<LoadsInUpdate>(); }},
        {"game", [&] { ++gameBuilds; SceneObject::Create("game object"); }},
    });
    SceneManager::LoadSceneImmediately(0);
    auto& keeper = SceneObject::Create("Data");
    SurviveSceneLoads(keeper);
    Ref<SceneObject> keeperRef = &keeper;
    Ref<SceneObject> menuRef = Find("menu object");
    ASSERT_TRUE(menuRef);

    Step();
    EXPECT_FALSE(menuRef);
    EXPECT_TRUE(keeperRef);
    EXPECT_EQ(gameBuilds, 1);
    EXPECT_NE(Find("game object"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "game");
}

TEST_F(EngineTest, Scene_AsyncLoadReportsDoneAfterTheSwitch) {
    SceneManager::SetBuildList({{"a", [] {}}, {"b", [] { SceneObject::Create("in b"); }}});
    auto handle = SceneManager::LoadSceneAsync(1);
    EXPECT_FALSE(handle->done);
    Step();
    EXPECT_TRUE(handle->done);
    EXPECT_NE(Find("in b"), nullptr);
}

TEST_F(EngineTest, Scene_OutOfRangeIndexIsRefused) {
    SceneManager::SetBuildList({{"a", [] { SceneObject::Create("in a"); }}});
    SceneManager::LoadSceneImmediately(0);
    LogCapture logs;
    SceneManager::LoadScene(5);
    Step();
    EXPECT_EQ(logs.Count(LogLevel::Error, "no scene at build index 5"), 1);
    EXPECT_NE(Find("in a"), nullptr);
}

TEST(Random, IntRangeExcludesUpperBound) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 100000; ++i) {
        int v = Random::Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(-2, -1), -2);
}

TEST(Random, UnitMappingReachesBothEnds) {
    EXPECT_EQ(Random::UnitFromStep(0), 0.f);
    EXPECT_EQ(Random::UnitFromStep(Random::kUnitSteps), 1.f);
    EXPECT_GT(Random::UnitFromStep(1), 0.f);
    EXPECT_LT(Random::UnitFromStep(Random::kUnitSteps - 1), 1.f);
    // The draw behind Value() spans every step, the top one included.
    uint32_t calls = 0;
    auto top = [&] { return ++calls, 0xFFFFFFFFu; };
    EXPECT_EQ(Random::Bounded(Random::kUnitSteps + 1, top), Random::kUnitSteps);
    EXPECT_EQ(Random::Bounded(Random::kUnitSteps + 1, [] { return 1u; }), 0u);
}

TEST(Random, SameSeedSameStream) {
    Random::InitState(42);
    std::vector<float> a;
    for (int i = 0; i < 10; ++i) a.push_back(Random::Range(-1.f, 1.f));
    Random::InitState(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(-1.f, 1.f), a[i]);
}
