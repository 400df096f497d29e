// Object model, lifecycle calls, deferred destroy, templates and finding partners.
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"

using namespace platform;
using testing_support::EngineTest;

namespace {

/// Records every engine call it gets, prefixed with its label.
/// Records the per-frame first calls too.
class Recorder : public testing_support::LifecycleRecorder {
public:
    using LifecycleRecorder::LifecycleRecorder;
    void OnFirstUpdate() override { Add("first"); }
    void Update() override { Add("update"); }
};

class DestroysParentInUpdate : public Component {
public:
    Ref<SceneObject> parent;
    bool sawAliveAfterDestroy = false;
    void Update() override {
        if (!parent) return;
        Destroy(*parent);
        sawAliveAfterDestroy = parent && parent->name == "parent";
        parent = nullptr;
    }
};

}  // namespace

TEST_F(EngineTest, EngineCore_CallOrderOverALife) {
    auto& obj = SceneObject::Create("a");
    obj.AddComponent<Recorder>(&log);
    EXPECT_EQ(log, (std::vector<std::string>{"create", "enable"}));
    Step(2);
    obj.SetActive(false);
    obj.SetActive(true);
    Destroy(obj);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"create", "enable", "first", "update", "update",
                                             "disable", "enable", "disable", "destroy"}));
}

TEST_F(EngineTest, EngineCore_CreatedSwitchedOffRunsOnCreateWhenFirstSwitchedOn) {
    Template tpl("off", [&](SceneObject& root) {
        root.AddComponent<Recorder>(&log);
        root.SetActive(false);
    });
    SceneObject& obj = Instantiate(tpl);
    Step(3);
    EXPECT_TRUE(log.empty());
    obj.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"create", "enable"}));
    Step();
    EXPECT_EQ(log.back(), "update");
}

TEST_F(EngineTest, EngineCore_DisabledComponentStillCreatedButNotUpdated) {
    auto& obj = SceneObject::Create("a");
    Template tpl("t",
                 [&](SceneObject& root) { root.AddComponent<Recorder>(&log).SetEnabled(false); });
    Instantiate(tpl, {}, 0, &obj);
    Step(2);
    EXPECT_EQ(log, std::vector<std::string>{"create"});
}

TEST_F(EngineTest, EngineCore_InstantiateRunsCreationRootFirstBeforeReturning) {
    Template tpl("tree", [&](SceneObject& root) {
        const size_t before = log.size();
        root.AddComponent<Recorder>(&log, "root:");
        auto& child = SceneObject::Create("child", &root);
        child.AddComponent<Recorder>(&log, "child:");
        auto& hidden = SceneObject::Create("hidden", &root);
        hidden.SetActive(false);
        hidden.AddComponent<Recorder>(&log, "hidden:");
        EXPECT_EQ(log.size(), before) << "no calls while the template builds";
    });
    SceneObject& made = Instantiate(tpl, {3, 4, 0}, 90);
    EXPECT_EQ(log, (std::vector<std::string>{"root:create", "root:enable", "child:create",
                                             "child:enable"}));
    EXPECT_EQ(made.name, "tree");
    EXPECT_EQ(made.sourceTemplate()->name(), "tree");
    EXPECT_FLOAT_EQ(made.transform().position().x, 3);
    EXPECT_FLOAT_EQ(made.transform().rotationZ(), 90);
    SceneObject& copy = Instantiate(made, {0, 0, 0});
    EXPECT_NE(&copy, &made);
    EXPECT_NE(copy.FindChild("child"), nullptr);
}

TEST_F(EngineTest, EngineCore_DestroyParentInUpdateIsDeferredToFrameEnd) {
    auto& parent = SceneObject::Create("parent");
    auto& child = SceneObject::Create("child", &parent);
    auto& killer = SceneObject::Create("killer").AddComponent<DestroysParentInUpdate>();
    killer.parent = &parent;
    Ref<SceneObject> parentRef = &parent, childRef = &child;
    Step();
    EXPECT_TRUE(killer.sawAliveAfterDestroy);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
}

TEST_F(EngineTest, EngineCore_DestroyedObjectGetsNoMoreCalls) {
    auto& obj = SceneObject::Create("a");
    obj.AddComponent<Recorder>(&log);
    Step();
    log.clear();
    Destroy(obj);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(Find("a"), nullptr);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"disable", "destroy"}));
}

TEST_F(EngineTest, EngineCore_DestroyingOneComponentKeepsTheObject) {
    auto& obj = SceneObject::Create("a");
    auto& rec = obj.AddComponent<Recorder>(&log);
    Ref<Recorder> ref = &rec;
    Destroy(rec);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(obj.GetComponent<Recorder>(), nullptr);
    EXPECT_NE(Find("a"), nullptr);
}

TEST_F(EngineTest, EngineCore_TransformHierarchy) {
    auto& parent = SceneObject::Create("p");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    parent.transform().SetLocalScale({2, 2, 1});
    auto& child = SceneObject::Create("c", &parent);
    child.transform().SetLocalPosition({1, 0, 0});
    Vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(child.transform().up().x, -1, 1e-5);  // up turned a quarter left
    EXPECT_NEAR(child.transform().right().y, 1, 1e-5);
    EXPECT_FLOAT_EQ(child.transform().lossyScale().x, 2);
    child.transform().SetPosition({10, 4, 0});
    EXPECT_NEAR(child.transform().localPosition().x, 2, 1e-5);

    auto& other = SceneObject::Create("o");
    child.transform().SetParent(&other);  // keeps the world pose
    EXPECT_NEAR(child.transform().position().y, 4, 1e-5);
    EXPECT_NEAR(child.transform().rotationZ(), 90, 1e-5);
    EXPECT_EQ(parent.children().size(), 0u);
}

TEST_F(EngineTest, EngineCore_ActiveInHierarchyFollowsAncestors) {
    auto& a = SceneObject::Create("a");
    auto& b = SceneObject::Create("b", &a);
    a.SetActive(false);
    EXPECT_TRUE(b.activeSelf());
    EXPECT_FALSE(b.activeInHierarchy());
    EXPECT_EQ(Find("b"), nullptr);
    a.SetActive(true);
    EXPECT_TRUE(b.activeInHierarchy());
    EXPECT_EQ(Find("b"), &b);
}

TEST_F(EngineTest, EngineCore_FindersSearchActiveObjectsInCreationOrder) {
    auto& first = SceneObject::Create("first");
    first.tag = "Enemy";
    first.AddComponent<Recorder>(&log);
    auto& second = SceneObject::Create("second");
    second.tag = "Enemy";
    second.AddComponent<Recorder>(&log);
    SurviveSceneLoads(second);
    EXPECT_EQ(&FindObjectOfType<Recorder>()->sceneObject(), &first);
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 2u);
    EXPECT_EQ(FindWithTag("Enemy"), &first);
    EXPECT_EQ(FindObjectsWithTag("Enemy").size(), 2u);
    first.SetActive(false);
    EXPECT_EQ(&FindObjectOfType<Recorder>()->sceneObject(), &second);
    EXPECT_EQ(Find("second"), &second);
}

namespace {
class CountsUpdates : public Component {
public:
    int updates = 0, lates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
};
class InheritsUpdates : public CountsUpdates {};
class OnlyFirstUpdate : public Component {
public:
    int firsts = 0;
    void OnFirstUpdate() override { ++firsts; }
};
}  // namespace

TEST_F(EngineTest, EngineCore_HooksInheritedFromABaseAreCalled) {
    auto& obj = SceneObject::Create("a");
    auto& inherited = obj.AddComponent<InheritsUpdates>();
    auto& first = obj.AddComponent<OnlyFirstUpdate>();
    Step(3);
    EXPECT_EQ(inherited.updates, 3);
    EXPECT_EQ(inherited.lates, 3);
    EXPECT_EQ(first.firsts, 1) << "OnFirstUpdate runs even for types with no per-frame hook";
}

TEST_F(EngineTest, EngineCore_FirstUpdateWaitsUntilTheComponentGoesLive) {
    enum Before { Nothing, On, OnThenOff };  // what happens to the object before a frame
    struct Case {
        const char* name;
        std::vector<Before> frames;
        std::vector<int> firstsAfterEachFrame;
    };
    const Case cases[] = {
        {"on after three frames", {Nothing, Nothing, Nothing, On, Nothing}, {0, 0, 0, 1, 1}},
        {"on and off again between frames",
         {Nothing, OnThenOff, Nothing, On, Nothing},
         {0, 0, 0, 1, 1}},
        {"never on", {Nothing, Nothing, Nothing}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& obj = SceneObject::Create("late");
        obj.SetActive(false);
        auto& first = obj.AddComponent<OnlyFirstUpdate>();
        auto& updates = obj.AddComponent<CountsUpdates>();
        std::vector<int> seen;
        for (Before b : c.frames) {
            if (b != Nothing) obj.SetActive(true);
            if (b == OnThenOff) obj.SetActive(false);
            Step();
            seen.push_back(first.firsts);
        }
        EXPECT_EQ(seen, c.firstsAfterEachFrame);
        EXPECT_EQ(updates.updates > 0, first.firsts > 0) << "first update before any update";
        Destroy(obj);
        Step();
    }
}

TEST_F(EngineTest, EngineCore_ComponentsKeepRunningWhileManyAroundThemAreDestroyed) {
    std::vector<Ref<CountsUpdates>> all;
    for (int i = 0; i < 200; ++i)
        all.emplace_back(
            SceneObject::Create("n" + std::to_string(i)).AddComponent<CountsUpdates>());
    Step();
    auto destroy = [&](int i) {
        if (i % 10 != 0 && all[i].alive()) Destroy(all[i]->sceneObject());
    };
    // Destroy a few per frame, as a carve knocks down walls, then everything but every tenth.
    for (int frame = 0; frame < 50; ++frame) {
        for (int k = 0; k < 3; ++k) destroy((frame * 3 + k) % 200);
        Step();
    }
    for (int i = 0; i < 200; ++i) destroy(i);
    Step();
    auto& late = SceneObject::Create("late").AddComponent<CountsUpdates>();
    Step(2);
    for (int i = 0; i < 200; ++i) {
        if (i % 10 == 0)
            EXPECT_EQ(all[i]->updates, 54) << i;
        else
            EXPECT_FALSE(all[i]) << i;
    }
    EXPECT_EQ(late.updates, 2);
    auto found = FindObjectsOfType<CountsUpdates>();
    ASSERT_EQ(found.size(), 21u);
    EXPECT_EQ(found.front(), all[0].get());
    EXPECT_EQ(found[1], all[10].get());
    EXPECT_EQ(found.back(), &late);
}

TEST_F(EngineTest, Transform_SetAsFirstSiblingReordersChildren) {
    auto& parent = SceneObject::Create("parent");
    auto& a = SceneObject::Create("a", &parent);
    auto& b = SceneObject::Create("b", &parent);
    auto& c = SceneObject::Create("c", &parent);
    c.transform().SetAsFirstSibling();
    ASSERT_EQ(parent.children().size(), 3u);
    EXPECT_EQ(parent.children()[0].get(), &c);
    EXPECT_EQ(parent.children()[1].get(), &a);
    EXPECT_EQ(parent.children()[2].get(), &b);
    b.transform().SetAsFirstSibling();
    EXPECT_EQ(&parent.transform().GetChild(0).sceneObject(), &b);
}

TEST_F(EngineTest, Transform_TransformPointsMapsExactlyAsTransformPointDoes) {
    // Bounds built from the batch must match those built point by point to the last bit, or
    // a renderer on a view's edge would be seen by one and not the other.
    struct Case {
        const char* name;
        int depth;
        float turn, scale;
    } cases[] = {
        {"a lone object", 1, 33, 1.5f},
        {"turned and scaled parents", 4, 47.5f, 0.7f},
        {"mirrored parents", 3, -120, -1.25f},
        {"a chain deeper than the batch keeps", 20, 7, 1.01f},
    };
    const Vec3 points[] = {{0, 0, 0}, {1.25f, -3.5f, 0.5f}, {-0.001f, 1e4f, 0}, {7, 7, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* o = nullptr;
        for (int d = 0; d < c.depth; ++d) {
            o = &SceneObject::Create("level", o);
            o->transform().SetLocalPosition({0.3f * d - 1, 2.1f - d, 0.1f});
            o->transform().SetLocalRotationZ(c.turn * (d + 1));
            o->transform().SetLocalScale({c.scale, 1 / c.scale + d * 0.01f, 1});
        }
        std::vector<Vec3> batch;
        o->transform().TransformPoints(points, std::size(points),
                                       [&](Vec3 w) { batch.push_back(w); });
        ASSERT_EQ(batch.size(), std::size(points));
        for (size_t i = 0; i < batch.size(); ++i)
            EXPECT_EQ(batch[i], o->transform().TransformPoint(points[i])) << "point " << i;
        SceneObject* root = o;
        while (root->parent()) root = root->parent();
        Destroy(*root);
        Step();
    }
}

TEST_F(EngineTest, EngineCore_ALongFrameCatchesUpBoundedAndCarriesNoBacklog) {
    // A stalled frame (a debugger, a slow disk) must not leave steps owed to later frames, or
    // every following frame would run more steps than it has time for.
    auto steps = [this] { return engine.clock().physicsSteps; };
    long before = steps();
    engine.Step(10.0);
    const long caughtUp = steps() - before;
    EXPECT_GE(caughtUp, 15);
    EXPECT_LE(caughtUp, 17);  // a third of a second of 0.02 s steps
    for (int i = 0; i < 30; ++i) {
        before = steps();
        engine.Step(1.0 / 30.0);
        EXPECT_LE(steps() - before, 2) << "frame " << i;
    }
}

TEST_F(EngineTest, EngineCore_FindersSeeDerivedTypesInCreationOrderAcrossTypes) {
    // Lookups go by type lists: a base type must still find its derived types, oldest first,
    // whatever the order the types first appeared in.
    auto& derivedFirst = SceneObject::Create("derived first");
    derivedFirst.AddComponent<InheritsUpdates>();
    auto& base = SceneObject::Create("base");
    base.AddComponent<CountsUpdates>();
    auto& derivedLater = SceneObject::Create("derived later");
    derivedLater.AddComponent<InheritsUpdates>();
    EXPECT_EQ(&FindObjectOfType<CountsUpdates>()->sceneObject(), &derivedFirst);
    std::vector<std::string> names;
    for (auto* c : FindObjectsOfType<CountsUpdates>()) names.push_back(c->sceneObject().name);
    EXPECT_EQ(names, (std::vector<std::string>{"derived first", "base", "derived later"}));
    derivedFirst.SetActive(false);
    EXPECT_EQ(&FindObjectOfType<CountsUpdates>()->sceneObject(), &base);
    EXPECT_EQ(&FindObjectOfType<InheritsUpdates>()->sceneObject(), &derivedLater);
    Destroy(base);
    Step();
    EXPECT_EQ(&FindObjectOfType<CountsUpdates>()->sceneObject(), &derivedLater);
    EXPECT_EQ(FindObjectOfType<OnlyFirstUpdate>(), nullptr);
}

namespace {

/// Counts its own deletions.
class Counted : public testing_support::LifecycleRecorder {
public:
    Counted(std::vector<std::string>* log, int* deleted)
        : LifecycleRecorder(log), deleted_(deleted) {}
    ~Counted() override { ++*deleted_; }

private:
    int* deleted_;
};

}  // namespace

/// A destroyed subtree is gone at the end of its frame whatever it was (live, switched off after
/// it was created, or never switched on): each component gets the calls its state calls for,
/// every Ref reads null, listeners it owns are skipped, and the memory goes within frames.
TEST_F(EngineTest, EngineCore_DestroyedSubtreeIsGoneAtFrameEndWhateverItWas) {
    struct Case {
        const char* state;
        std::vector<std::string> calls;  // on destroy
    };
    const Case cases[] = {
        {"live", {"disable", "destroy"}},
        {"switched off after creation", {"destroy"}},
        {"never switched on", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        int deleted = 0;
        auto& parent = SceneObject::Create("parent");
        auto& root = SceneObject::Create("root", &parent);
        if (std::string(c.state) == "never switched on") root.SetActive(false);
        auto& child = SceneObject::Create("child", &root);
        auto& counted = child.AddComponent<Counted>(&log, &deleted);
        if (std::string(c.state) == "switched off after creation") root.SetActive(false);
        Event<> ping;
        int pings = 0;
        ping.AddListener(counted, [&pings] { ++pings; });
        Ref<SceneObject> rootRef = &root, childRef = &child;
        Ref<Counted> componentRef = &counted;
        Step();
        log.clear();

        Destroy(root);
        EXPECT_TRUE(childRef) << "until the frame ends";
        ping.Invoke();
        EXPECT_EQ(pings, 0) << "a dying owner's listener is skipped";
        Step();
        EXPECT_EQ(log, c.calls);
        EXPECT_FALSE(rootRef);
        EXPECT_FALSE(childRef);
        EXPECT_FALSE(componentRef);
        EXPECT_FALSE(componentRef.alive());
        EXPECT_TRUE(parent.children().empty());
        EXPECT_EQ(FindObjectOfType<Counted>(), nullptr);
        ping.Invoke();
        EXPECT_EQ(pings, 0);
        Step(3);
        EXPECT_EQ(deleted, 1) << "its memory has gone back";
        Destroy(parent);
        Step();
    }
}

namespace {

/// Counts its own deletions, and nothing else.
class Freed : public Component {
public:
    explicit Freed(int* deleted) : deleted_(deleted) {}
    ~Freed() override { ++*deleted_; }

private:
    int* deleted_;
};

}  // namespace

/// A large tree's memory goes back over the frames after its destroy, a share at a time, and
/// none of it is reachable meanwhile.
TEST_F(EngineTest, EngineCore_LargeDestroyedTreeGoesBackAShareAFrame) {
    constexpr int kCells = 2500;  // a maze's cells hang from one object
    int deleted = 0;
    auto& maze = SceneObject::Create("Maze");
    auto& kept = SceneObject::Create("Kept").AddComponent<Recorder>(&log, "kept:");
    std::vector<Ref<Freed>> cells;
    for (int i = 0; i < kCells; ++i)
        cells.emplace_back(&SceneObject::Create("Cell", &maze).AddComponent<Freed>(&deleted));
    maze.AddComponent<Freed>(&deleted).SetEnabled(false);
    Step();
    Destroy(maze);
    Step();
    for (const auto& cell : cells) ASSERT_FALSE(cell);
    EXPECT_EQ(FindObjectOfType<Freed>(), nullptr);
    EXPECT_EQ(deleted, 0) << "the frame of the destroy frees nothing";
    std::vector<int> perFrame;
    for (int frame = 0; frame < 10 && deleted < kCells + 1; ++frame) {
        const int before = deleted;
        log.clear();
        Step();
        perFrame.push_back(deleted - before);
        EXPECT_EQ(log, std::vector<std::string>{"kept:update"}) << "frames go on meanwhile";
    }
    EXPECT_EQ(deleted, kCells + 1);
    ASSERT_GE(perFrame.size(), 3u);
    for (int n : perFrame) EXPECT_LE(n, 1001);
    EXPECT_TRUE(kept.isActiveAndEnabled());
}

namespace {

/// As it is destroyed, adds something to a part of its dying tree that the destroy has passed
/// already: a child object, a component, or a live object from outside moved under it.
class AddsAsItGoes : public Component {
public:
    enum class What { Child, Component, MovedIn };
    AddsAsItGoes(What what, SceneObject& passed, std::vector<std::string>* log,
                 Ref<Recorder>* added)
        : what_(what), passed_(&passed), log_(log), added_(added) {}
    void OnDestroy() override {
        switch (what_) {
            case What::Child:
                *added_ =
                    &SceneObject::Create("added", passed_.get()).AddComponent<Recorder>(log_, "added:");
                break;
            case What::Component:
                *added_ = &passed_->AddComponent<Recorder>(log_, "added:");
                break;
            case What::MovedIn:
                (*added_)->transform().SetParent(passed_.get());
                break;
        }
    }

private:
    What what_;
    Ref<SceneObject> passed_;
    std::vector<std::string>* log_;
    Ref<Recorder>* added_;
};

}  // namespace

/// Whatever a destroy's own calls add to the dying tree goes with it, with no calls of its own:
/// it is never updated, found or reachable.
TEST_F(EngineTest, EngineCore_WhatCallsAddToADyingTreeGoesWithIt) {
    using What = AddsAsItGoes::What;
    struct Case {
        What what;
        bool toRoot;  // else to the first child, whose subtree the destroy has walked
    };
    const Case cases[] = {{What::Child, false},   {What::Component, true},
                          {What::Component, false}, {What::MovedIn, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.what) << " to root " << c.toRoot);
        Ref<Recorder> added;
        if (c.what == What::MovedIn)
            added = &SceneObject::Create("outside").AddComponent<Recorder>(&log, "added:");
        auto& doomed = SceneObject::Create("doomed");
        auto& first = SceneObject::Create("first", &doomed);
        SceneObject::Create("second", &doomed)
            .AddComponent<AddsAsItGoes>(c.what, c.toRoot ? doomed : first, &log, &added);
        Step();
        Destroy(doomed);
        Step();
        EXPECT_FALSE(added);
        EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
        log.clear();
        Step(3);
        EXPECT_TRUE(log.empty());
        log.clear();
    }
}

namespace {

/// Reads, as it goes, the names of its partners through Refs.
class ReadsPartnersAsItGoes : public Component {
public:
    ReadsPartnersAsItGoes(std::vector<std::string>* log, std::vector<Ref<SceneObject>> partners)
        : log_(log), partners_(std::move(partners)) {}
    void OnDestroy() override {
        std::string seen = sceneObject().name + " sees";
        for (const auto& p : partners_) seen += " " + (p ? p->name : std::string("nothing"));
        log_->push_back(seen);
    }

private:
    std::vector<std::string>* log_;
    std::vector<Ref<SceneObject>> partners_;
};

}  // namespace

/// A scene going calls every hook its parts' states call for, root first, and Refs within a
/// tree that goes hold throughout its calls, parents and children alike; afterwards they all
/// read null, and the next scene runs.
TEST_F(EngineTest, Scene_GoingCallsEveryHookAndRefsHoldThroughTheCalls) {
    SceneManager::SetBuildList({{"first", nullptr},
                                {"next", [this] {
                                     SceneObject::Create("fresh").AddComponent<Recorder>(
                                         &log, "fresh:");
                                 }}});
    auto& root = SceneObject::Create("root");
    auto& child = SceneObject::Create("child", &root);
    auto& grandchild = SceneObject::Create("grandchild", &child);
    auto& off = SceneObject::Create("off", &root);
    root.AddComponent<Recorder>(&log, "root:");
    child.AddComponent<ReadsPartnersAsItGoes>(
        &log, std::vector<Ref<SceneObject>>{&root, &grandchild, &off});
    grandchild.AddComponent<ReadsPartnersAsItGoes>(
        &log, std::vector<Ref<SceneObject>>{&root, &child});
    auto& disabled = grandchild.AddComponent<Recorder>(&log, "grandchild:");
    off.AddComponent<Recorder>(&log, "off:");
    auto& never = SceneObject::Create("never");
    never.SetActive(false);
    never.AddComponent<Recorder>(&log, "never:");
    Ref<SceneObject> refs[] = {&root, &child, &grandchild, &off, &never};
    Step();
    disabled.SetEnabled(false);
    off.SetActive(false);
    log.clear();

    SceneManager::LoadSceneImmediately(1);
    EXPECT_EQ(log, (std::vector<std::string>{
                       // Roots go from the last; each tree root first, depth first.
                       "root:disable", "root:destroy", "child sees root grandchild off",
                       "grandchild sees root child", "grandchild:destroy", "off:destroy",
                       "fresh:create", "fresh:enable"}));
    for (const auto& ref : refs) EXPECT_FALSE(ref);
    log.clear();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"fresh:first", "fresh:update"}));
}
