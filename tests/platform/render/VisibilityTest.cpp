// Visibility calls as renderers enter and leave the camera's view.
#include <random>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform;
using testing_support::EngineTest;

namespace {
class Watcher : public Component {
public:
    explicit Watcher(std::vector<std::string>* log) : log_(log) {}
    void OnBecameVisible() override { log_->push_back(sceneObject().name + " visible"); }
    void OnBecameInvisible() override { log_->push_back(sceneObject().name + " invisible"); }

private:
    std::vector<std::string>* log_;
};

class VisibilityTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& o = SceneObject::Create("camera");
        o.tag = "MainCamera";
        camera = &o.AddComponent<Camera>();
        camera->orthographicSize = 5;  // 540 x 960: the view is 5.625 x 10 around the origin
    }
    SceneObject& Sprite(const char* name, Vec2 at) {
        auto& o = SceneObject::Create(name);
        o.transform().SetLocalPosition(at);
        o.AddComponent<SpriteRenderer>().sprite = "square";
        o.AddComponent<Watcher>(&log);
        return o;
    }
    Camera* camera = nullptr;
};
}  // namespace

TEST_F(VisibilityTest, Visibility_EnteringAndLeavingTheViewSendOneCallEach) {
    SceneObject& s = Sprite("s", {0, 0});
    Sprite("far", {20, 0});
    Step();
    EXPECT_EQ(log, std::vector<std::string>{"s visible"});
    Step(3);
    EXPECT_EQ(log.size(), 1u);
    s.transform().SetLocalPosition(
        {3.3f, 0, 0});  // its edge (2.8) still inside: view reaches 2.8125
    Step();
    EXPECT_EQ(log.size(), 1u);
    s.transform().SetLocalPosition({3.3f, 6, 0});
    Step();
    EXPECT_EQ(log.back(), "s invisible");
    camera->transform().SetLocalPosition({3, 5, -10});  // the camera goes to it instead
    Step();
    EXPECT_EQ(log.back(), "s visible");
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(VisibilityTest, Visibility_SwitchingOffAVisibleRendererMakesItInvisible) {
    SceneObject& s = Sprite("s", {0, 0});
    Step();
    s.GetComponent<SpriteRenderer>()->SetEnabled(false);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"s visible", "s invisible"}));
    s.GetComponent<SpriteRenderer>()->SetEnabled(true);
    Step();
    EXPECT_EQ(log.back(), "s visible");
}

TEST_F(VisibilityTest, Visibility_NoCallsToDestroyedObjectsAndNoneWithoutCamera) {
    SceneObject& s = Sprite("s", {0, 0});
    Step();
    Destroy(s);
    Step(2);
    EXPECT_EQ(log, std::vector<std::string>{"s visible"});

    Sprite("t", {0, 0});
    Step();
    camera->SetEnabled(false);
    Step();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "t invisible");  // seen by no camera any more
}

TEST_F(VisibilityTest, Visibility_ScaledAndTurnedBoundsCount) {
    SceneObject& s = Sprite("wide", {5, 0});
    Step();
    EXPECT_TRUE(log.empty());
    s.transform().SetLocalScale({6, 0.2f, 1});  // reaches back into the view
    Step();
    EXPECT_EQ(log, std::vector<std::string>{"wide visible"});
    s.transform().SetRotationZ(90);  // now tall and thin at x = 5: outside again
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"wide visible", "wide invisible"}));
}

TEST_F(VisibilityTest, Visibility_MeshBoundsFollowItsVertices) {
    auto& o = SceneObject::Create("cone");
    o.transform().SetLocalPosition({10, 0, 0});
    auto mesh = std::make_shared<Mesh>();
    o.AddComponent<MeshFilter>().mesh = mesh;
    o.AddComponent<MeshRenderer>();
    o.AddComponent<Watcher>(&log);
    Step();
    EXPECT_TRUE(log.empty());  // an empty mesh is never visible
    mesh->vertices = {{0, 0, 0}, {-8, 0, 0}, {-8, 1, 0}};
    mesh->triangles = {0, 1, 2};
    Step();
    EXPECT_EQ(log, std::vector<std::string>{"cone visible"});
}

TEST_F(VisibilityTest, Visibility_MovesThroughParentsAreSeenInTheNextPass) {
    // Each case brings a sprite standing out of view at (20, 0) under a parent into the view.
    struct Case {
        const char* name;
        void (*move)(SceneObject& parent, SceneObject& sprite);
    } cases[] = {
        {"parent moved",
         [](SceneObject& p, SceneObject&) {
             p.transform().SetLocalPosition({-20, 0, 0});
         }},
        {"parent scaled down",
         [](SceneObject& p, SceneObject&) {
             p.transform().SetLocalScale({0.1f, 0.1f, 1});
         }},
        {"re-parented without keeping the pose",
         [](SceneObject&, SceneObject& s) {
             auto& other = SceneObject::Create("other");
             other.transform().SetLocalPosition({-20, 0, 0});
             s.transform().SetParent(&other.transform(), false);
         }},
        {"switched off, moved, switched on",
         [](SceneObject& p, SceneObject& s) {
             s.GetComponent<SpriteRenderer>()->SetEnabled(false);
             Engine::Current().Step(testing_support::kDt);
             p.transform().SetLocalPosition({-20, 0, 0});
             s.GetComponent<SpriteRenderer>()->SetEnabled(true);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto& parent = SceneObject::Create("parent");
        SceneObject& s = Sprite("s", {20, 0});
        s.transform().SetParent(&parent.transform());
        Step();
        ASSERT_TRUE(log.empty());
        c.move(parent, s);
        Step();
        EXPECT_EQ(log, std::vector<std::string>{"s visible"});
        Destroy(parent);
        if (s.parent() != &parent) Destroy(s);
        Step();
    }
}

namespace {

// A brute-force account of what the visibility pass must do, kept beside a live scene: each
// frame, renderers switched off while seen hear "invisible" first (in the order they went, if
// their object is still there and switched on), then every listed renderer is tested against
// every camera, in the order they were last switched on. The scene changes only between frames.
class Reference {
public:
    struct Item {
        SceneObject* object;
        SpriteRenderer* renderer;
        bool seen = false;    // as the last pass left it
        bool listed = false;  // renderer live and object not destroyed
        bool gone = false;
    };

    Reference(std::vector<Camera*> cameras, std::vector<std::string>* log)
        : cameras_(std::move(cameras)), log_(log) {}

    /// A sprite of size 1 at `at` whose object logs its calls.
    SceneObject& Make(const std::string& name, Vec2 at) {
        auto& o = SceneObject::Create(name);
        o.transform().SetLocalPosition(at);
        o.AddComponent<SpriteRenderer>().sprite = "square";
        o.AddComponent<Watcher>(log_);
        items_.push_back({&o, o.GetComponent<SpriteRenderer>()});
        Relist();
        return o;
    }
    /// Call after every change of what is switched on or destroyed.
    void Relist() {
        for (size_t i = 0; i < items_.size(); ++i) {
            Item& it = items_[i];
            const bool listed = !it.gone && it.renderer->isActiveAndEnabled();
            if (listed && !it.listed) order_.push_back(i);
            if (!listed && it.listed) {
                std::erase(order_, i);
                if (it.seen) leaving_.push_back(i);
                it.seen = false;
            }
            it.listed = listed;
        }
    }
    void Destroy(size_t i) {
        platform::Destroy(*items_[i].object);
        items_[i].gone = true;
        Relist();
    }
    /// The calls the next frame must make, and the state it leaves.
    std::vector<std::string> NextFrame() {
        std::vector<std::string> calls;
        for (size_t i : leaving_)
            if (!items_[i].gone && items_[i].object->activeInHierarchy())
                calls.push_back(items_[i].object->name + " invisible");
        leaving_.clear();
        std::vector<Rect> views;
        for (Camera* c : cameras_)
            if (c->isActiveAndEnabled()) views.push_back(c->viewRect());
        for (size_t i : order_) {
            Item& it = items_[i];
            Rect b;
            bool now = false;
            if (it.renderer->WorldBounds(b))
                for (const Rect& v : views) now = now || v.Overlaps(b);
            if (now != it.seen)
                calls.push_back(it.object->name + (now ? " visible" : " invisible"));
            it.seen = now;
        }
        return calls;
    }
    std::vector<Item>& items() { return items_; }

private:
    std::vector<Camera*> cameras_;
    std::vector<std::string>* log_;
    std::vector<Item> items_;
    std::vector<size_t> order_;    // listed items, in the order they were last switched on
    std::vector<size_t> leaving_;  // switched off while seen, in the order they went
};

class VisibilityReferenceTest : public VisibilityTest {
protected:
    void SetUp() override {
        VisibilityTest::SetUp();
        auto& o = SceneObject::Create("second camera");
        second = &o.AddComponent<Camera>();
        second->orthographicSize = 2;
        o.transform().SetLocalPosition({12, 0, -10});
        second->SetEnabled(false);
    }
    /// Steps one frame and checks its calls against the reference's.
    void StepAndCompare(Reference& ref, const std::string& when) {
        log.clear();
        std::vector<std::string> expected = ref.NextFrame();
        calls += expected.size();
        Step();
        ASSERT_EQ(log, expected) << when;
        for (auto& it : ref.items())
            if (!it.gone) {
                ASSERT_EQ(it.renderer->isVisible(), it.seen) << it.object->name << ", " << when;
            }
    }
    Camera* second = nullptr;
    size_t calls = 0;  // made over the test, so that a script that changes nothing shows
};

}  // namespace

// Each case is a script of changes between frames; every frame's calls must be the reference's.
TEST_F(VisibilityReferenceTest, Visibility_ScriptedChangesMakeTheSameCallsAsTheReference) {
    struct Case {
        const char* name;
        // Called before frame `frame` (0-based) with the three sprites a (in view), b (just
        // outside, right), c (far away).
        void (*change)(int frame, Reference& ref, Camera& main, Camera& second);
    } cases[] = {
        {"moves into and out of the view",
         [](int f, Reference& r, Camera&, Camera&) {
             auto& b = *r.items()[1].object;
             if (f == 1) b.transform().SetLocalPosition({2, 0, 0});
             if (f == 2) b.transform().SetLocalPosition({2, 8, 0});
             if (f == 3) b.transform().SetLocalPosition({0, 0, 0});
         }},
        {"grows into the view and shrinks out of it",
         [](int f, Reference& r, Camera&, Camera&) {
             if (f == 1) r.items()[1].renderer->size = {4, 1};
             if (f == 2) r.items()[1].renderer->size = {0.5f, 1};
             if (f == 3) r.items()[1].renderer->size.x = 4;  // one axis written in place
         }},
        {"its size taken from another sprite's, then one axis of it",
         [](int f, Reference& r, Camera&, Camera&) {
             auto& b = *r.items()[1].renderer;
             const SpriteRenderer& c = *r.items()[2].renderer;
             if (f == 1) r.items()[2].renderer->size = {5, 1};
             if (f == 2) b.size = c.size;
             if (f == 3) b.size.y = 20;
             if (f == 4) b.size.x = b.size.y / 40;
         }},
        {"emptied, then named after another sprite",
         [](int f, Reference& r, Camera&, Camera&) {
             auto& a = *r.items()[0].renderer;
             const SpriteRenderer& c = *r.items()[2].renderer;
             if (f == 1) a.sprite = "";
             if (f == 2) a.sprite = c.sprite;
         }},
        {"grown and shrunk while switched off",
         [](int f, Reference& r, Camera&, Camera&) {
             auto& a = *r.items()[0].renderer;
             auto& b = *r.items()[1].renderer;
             if (f == 1) a.SetEnabled(false), b.SetEnabled(false);
             if (f == 2) a.size = {0.1f, 0.1f}, b.size = {4, 1};
             if (f == 3) a.SetEnabled(true), b.SetEnabled(true);
             r.Relist();
         }},
        {"grown while no camera looks",
         [](int f, Reference& r, Camera& main, Camera&) {
             if (f == 1) main.SetEnabled(false);
             if (f == 2) r.items()[1].renderer->size = {4, 1};
             if (f == 3) main.SetEnabled(true);
         }},
        {"its sprite emptied and named again while in view",
         [](int f, Reference& r, Camera&, Camera&) {
             if (f == 1) r.items()[0].renderer->sprite.clear();
             if (f == 2) r.items()[0].renderer->sprite = "square";
         }},
        {"switched off while visible, then on again",
         [](int f, Reference& r, Camera&, Camera&) {
             if (f == 1) r.items()[0].renderer->SetEnabled(false);
             if (f == 3) r.items()[0].renderer->SetEnabled(true);
             r.Relist();
         }},
        {"its object switched off while visible",
         [](int f, Reference& r, Camera&, Camera&) {
             if (f == 1) r.items()[0].object->SetActive(false);
             if (f == 2) r.items()[0].object->SetActive(true);
             r.Relist();
         }},
        {"off and on again between two frames",
         [](int f, Reference& r, Camera&, Camera&) {
             if (f == 1) {
                 r.items()[0].renderer->SetEnabled(false);
                 r.Relist();
                 r.items()[0].renderer->SetEnabled(true);
                 r.Relist();
             }
         }},
        {"destroyed while visible, and a far one destroyed",
         [](int f, Reference& r, Camera&, Camera&) {
             if (f == 1) r.Destroy(0);
             if (f == 2) r.Destroy(2);
         }},
        {"added late inside the view",
         [](int f, Reference& r, Camera&, Camera&) {
             if (f == 2) r.Make("late", {0.5f, 0.5f});
         }},
        {"the camera jumps to the far sprite and back",
         [](int f, Reference&, Camera& main, Camera&) {
             if (f == 1) main.transform().SetLocalPosition({40, 40, -10});
             if (f == 2) main.transform().SetLocalPosition({0, 0, -10});
         }},
        {"the camera's view shrinks and grows",
         [](int f, Reference&, Camera& main, Camera&) {
             if (f == 1) main.orthographicSize = 0.2f;
             if (f == 2) main.orthographicSize = 5;
         }},
        {"a second camera sees what the first does not",
         [](int f, Reference&, Camera& main, Camera& second) {
             if (f == 0) second.transform().SetLocalPosition({3.5f, 0, -10});
             if (f == 1) second.SetEnabled(true);
             if (f == 2) main.SetEnabled(false);
             if (f == 3) second.transform().SetLocalPosition({40, 40, -10});
             if (f == 4) second.SetEnabled(false);
         }},
        {"every camera switched off and one back",
         [](int f, Reference&, Camera& main, Camera&) {
             if (f == 1) main.SetEnabled(false);
             if (f == 3) main.SetEnabled(true);
         }},
        {"a parent carries two sprites across the view's edge",
         [](int f, Reference& r, Camera&, Camera&) {
             if (f == 0) {
                 auto& parent = SceneObject::Create("parent");
                 r.items()[0].object->transform().SetParent(&parent.transform());
                 r.items()[1].object->transform().SetParent(&parent.transform());
             }
             Transform& parent = *r.items()[0].object->transform().parent();
             if (f == 1) parent.SetLocalPosition({-2.5f, 0, 0});
             if (f == 2) parent.SetLocalRotationZ(90);
             if (f == 3) parent.SetLocalScale({0.1f, 0.1f, 1});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        camera->transform().SetLocalPosition({0, 0, -10});
        camera->orthographicSize = 5;
        camera->SetEnabled(true);
        second->SetEnabled(false);
        second->transform().SetLocalPosition({12, 0, -10});
        Reference ref({camera, second}, &log);
        ref.Make("a", {0, 0});
        ref.Make("b", {3.5f, 0});
        ref.Make("c", {40, 40});
        for (int f = 0; f < 6; ++f) {
            c.change(f, ref, *camera, *second);
            StepAndCompare(ref, "frame " + std::to_string(f));
        }
        for (auto& it : ref.items())
            if (!it.gone) Destroy(it.object->parent() ? *it.object->parent() : *it.object);
        Step();
    }
}

// Random changes of every kind between frames, many sprites, two cameras.
TEST_F(VisibilityReferenceTest, Visibility_RandomChangesMakeTheSameCallsAsTheReference) {
    std::mt19937 rng(7);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    Reference ref({camera, second}, &log);
    std::vector<SceneObject*> parents;
    for (int p = 0; p < 4; ++p) parents.push_back(&SceneObject::Create("parent"));
    int made = 0;
    auto make = [&] {
        auto& o = ref.Make("s" + std::to_string(made++), {uniform(-8, 8), uniform(-8, 8)});
        if (rng() % 3 == 0) o.transform().SetParent(&parents[rng() % parents.size()]->transform());
        o.GetComponent<SpriteRenderer>()->size = {uniform(0.1f, 3), uniform(0.1f, 3)};
    };
    for (int i = 0; i < 80; ++i) make();
    second->SetEnabled(true);
    for (int frame = 0; frame < 400; ++frame) {
        for (int k = 0; k < 6; ++k) {
            auto& items = ref.items();
            auto& it = items[rng() % items.size()];
            switch (rng() % 12) {
                case 0:
                    if (!it.gone)
                        it.object->transform().SetLocalPosition(
                            {uniform(-8, 8), uniform(-8, 8), 0});
                    break;
                case 1:
                    if (!it.gone) it.renderer->size = {uniform(0.1f, 6), uniform(0.1f, 6)};
                    break;
                case 2:
                    if (!it.gone) it.renderer->sprite = it.renderer->sprite.empty() ? "square" : "";
                    break;
                case 3:
                    if (!it.gone) it.renderer->SetEnabled(!it.renderer->enabled());
                    break;
                case 4:
                    if (!it.gone) it.object->SetActive(!it.object->activeSelf());
                    break;
                case 5:
                    if (!it.gone && rng() % 4 == 0) ref.Destroy(&it - items.data());
                    break;
                case 6:
                    make();
                    break;
                case 7: {
                    auto& p = parents[rng() % parents.size()]->transform();
                    p.SetLocalPosition({uniform(-2, 2), uniform(-2, 2), 0});
                    p.SetLocalRotationZ(uniform(-180, 180));
                    break;
                }
                case 8:
                    camera->transform().SetLocalPosition({uniform(-6, 6), uniform(-6, 6), -10});
                    break;
                case 9:
                    second->transform().SetLocalPosition({uniform(-6, 6), uniform(-6, 6), -10});
                    break;
                case 10:
                    if (rng() % 4 == 0) second->SetEnabled(!second->enabled());
                    if (rng() % 8 == 0) camera->SetEnabled(!camera->enabled());
                    break;
                case 11:
                    camera->orthographicSize = uniform(0.5f, 6);
                    break;
            }
            ref.Relist();
        }
        StepAndCompare(ref, "frame " + std::to_string(frame));
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(calls, 400u);
}

// Cameras that creep a little each frame, as a following camera does, past sprites on and near
// their edges (steps of an eighth land edges exactly on each other: touching counts as seen),
// while some sprites move or change size now and then.
TEST_F(VisibilityReferenceTest, Visibility_CreepingCamerasMakeTheSameCallsAsTheReference) {
    std::mt19937 rng(11);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    Reference ref({camera, second}, &log);
    int made = 0;
    for (int i = 0; i < 120; ++i) {
        // On an eighths grid, sizes too, so that many edges can meet the views' exactly.
        const Vec2 at{std::round(uniform(-12, 12) * 8) / 8, std::round(uniform(-12, 12) * 8) / 8};
        auto& o = ref.Make("s" + std::to_string(made++), at);
        o.GetComponent<SpriteRenderer>()->size = {(1 + rng() % 16) / 8.f, (1 + rng() % 16) / 8.f};
    }
    second->SetEnabled(true);
    Vec2 drift{0.125f, 0}, drift2{0, -0.0625f};
    Vec2 eye{0, 0}, eye2{3, 1};
    for (int frame = 0; frame < 500; ++frame) {
        if (frame % 40 == 0) drift = {(static_cast<int>(rng() % 5) - 2) / 8.f,
                                      (static_cast<int>(rng() % 5) - 2) / 8.f};
        if (frame % 25 == 0) drift2 = {uniform(-0.3f, 0.3f), uniform(-0.3f, 0.3f)};
        eye += drift;
        eye2 += drift2;
        camera->transform().SetLocalPosition({eye.x, eye.y, -10});
        second->transform().SetLocalPosition({eye2.x, eye2.y, -10});
        if (frame % 50 == 49) camera->orthographicSize = camera->orthographicSize == 5 ? 4.5f : 5;
        if (frame % 120 == 60) second->SetEnabled(!second->enabled());
        auto& items = ref.items();
        for (int k = 0; k < 2; ++k) {
            auto& it = items[rng() % items.size()];
            if (rng() % 3 == 0)
                it.object->transform().SetLocalPosition(
                    {it.object->transform().localPosition().x + uniform(-0.5f, 0.5f),
                     it.object->transform().localPosition().y, 0});
            else if (rng() % 2 == 0)
                it.renderer->size.x = it.renderer->size.x + 0.125f;
        }
        ref.Relist();
        StepAndCompare(ref, "frame " + std::to_string(frame));
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(calls, 100u);
}

// A hook that changes another renderer is felt in the same pass when that renderer comes later
// in the list, and in the next pass when it came earlier: the pass judges each at its turn.
TEST_F(VisibilityTest, Visibility_WhatAHookDoesToALaterRendererCountsInTheSamePass) {
    class Grower : public Component {
    public:
        SpriteRenderer* target = nullptr;
        void OnBecameVisible() override { target->size = {20, 1}; }
    };
    struct Case {
        const char* name;
        bool targetFirst;
        std::vector<std::string> firstFrame;
    } cases[] = {
        {"later in the list", false, {"trigger visible", "target visible"}},
        {"earlier in the list", true, {"trigger visible"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        SceneObject* target = c.targetFirst ? &Sprite("target", {9, 0}) : nullptr;
        SceneObject& trigger = Sprite("trigger", {0, 0});
        if (!target) target = &Sprite("target", {9, 0});
        trigger.AddComponent<Grower>().target = target->GetComponent<SpriteRenderer>();
        Step();
        EXPECT_EQ(log, c.firstFrame);
        Step();
        EXPECT_EQ(log.back(), "target visible");
        Destroy(trigger);
        Destroy(*target);
        Step();
    }
}
