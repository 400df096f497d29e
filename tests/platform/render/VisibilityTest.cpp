// Visibility calls as renderers enter and leave the camera's view.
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
    EXPECT_EQ(log.back(), "wide invisible");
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
