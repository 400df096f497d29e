// What the simulation sees of moves: only what changed is pushed, and every kind of change is
// seen in the next step.
#include <algorithm>
#include <functional>

#include "PhysicsScene.h"

namespace {

using namespace platform;
using namespace testing_support;

constexpr double kStep = 0.02;

Collider2D* At(Vec2 p) {
    return Physics2D::OverlapCircle(p, 0.05f, ~0u);
}

TEST_F(EngineTest, PhysicsSync_EveryKindOfMoveIsSeenInTheNextStep) {
    // Each case moves a collider that sits at (1, 0) under a parent at the origin to (6, 3).
    struct Case {
        const char* name;
        std::function<void(Engine& engine, SceneObject& parent, SceneObject& child)> move;
    } cases[] = {
        {"child of a moved parent, both moved",
         [](Engine&, SceneObject& p, SceneObject& c) {
             p.transform().SetLocalPosition({5, 0, 0});
             c.transform().SetLocalPosition({1, 3, 0});
         }},
        {"grandparent moved",
         [](Engine& e, SceneObject& p, SceneObject&) {
             auto& top = SceneObject::Create("Top");
             p.transform().SetParent(&top.transform());
             e.Step(kStep);
             top.transform().SetLocalPosition({5, 3, 0});
         }},
        {"re-parented without keeping the pose",
         [](Engine&, SceneObject&, SceneObject& c) {
             auto& other = SceneObject::Create("Other");
             other.transform().SetLocalPosition({5, 3, 0});
             c.transform().SetParent(&other.transform(), false);
         }},
        {"parent turned",
         [](Engine&, SceneObject& p, SceneObject& c) {
             c.transform().SetLocalPosition({3, -6, 0});
             p.transform().SetLocalRotationZ(90);
         }},
        {"switched off, moved, switched on again",
         [](Engine& e, SceneObject&, SceneObject& c) {
             auto* box = c.GetComponent<BoxCollider2D>();
             box->SetEnabled(false);
             e.Step(kStep);
             c.transform().SetLocalPosition({6, 3, 0});
             box->SetEnabled(true);
         }},
        {"parent switched off, moved, switched on again",
         [](Engine& e, SceneObject& p, SceneObject&) {
             p.SetActive(false);
             e.Step(kStep);
             p.transform().SetLocalPosition({5, 3, 0});
             p.SetActive(true);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& parent = SceneObject::Create("Parent");
        auto& child = MakeObject("Child", {1, 0}, kWallsLayer, &parent);
        auto& box = child.AddComponent<BoxCollider2D>();
        box.SetSize({0.5f, 0.5f});
        Step(2, kStep);
        ASSERT_EQ(At({1, 0}), &box);
        c.move(engine, parent, child);
        Step(1, kStep);
        EXPECT_EQ(At({6, 3}), &box);
        EXPECT_EQ(At({1, 0}), nullptr);
        engine.ForEachObject([](SceneObject& o) { Destroy(o); });
        Step(1, kStep);
    }
}

TEST_F(EngineTest, PhysicsSync_ShapesRidingOnABodyFollowTheirOwnParents) {
    // A collider two levels below its body: moving the level between shifts it in the body.
    auto& bot = MakeCharacter("Bot", {0, 0});
    auto& arm = MakeObject("Arm", {0, 0}, kBotsLayer, &bot.sceneObject());
    auto& hand = MakeObject("Hand", {1, 0}, kBotsLayer, &arm);
    auto& grip = hand.AddComponent<CircleCollider2D>();
    grip.SetRadius(0.1f);
    Step(2, kStep);
    ASSERT_EQ(At({1, 0}), &grip);
    arm.transform().SetLocalScale({3, 3, 1});
    Step(1, kStep);
    Vec2 botAt = Pos(bot);
    EXPECT_EQ(At(botAt + Vec2{3, 0}), &grip);
    EXPECT_EQ(At(botAt + Vec2{1, 0}), nullptr);
    EXPECT_EQ(grip.attachedRigidbody(), &bot);
}

TEST_F(EngineTest, PhysicsSync_ScaledTriggerStartsItsPairInTheNextStep) {
    // The zone is scaled through its parent, which carries no collider of its own.
    auto& holder = SceneObject::Create("Holder");
    auto& zone = MakeObject("Zone", {0, 0}, kZoneLayer, &holder);
    auto& box = zone.AddComponent<BoxCollider2D>();
    box.SetTrigger(true);
    zone.AddComponent<TriggerLog>(log);
    MakeCharacter("Bot", {2, 0});
    Step(3, kStep);
    ASSERT_TRUE(log.empty());
    holder.transform().SetLocalScale({5, 5, 1});
    Step(1, kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"Zone start Bot"}));
    holder.transform().SetLocalScale({1, 1, 1});
    Step(1, kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"Zone start Bot", "Zone end Bot"}));
}

TEST_F(EngineTest, PhysicsSync_StaticLayerChangesReachContactsAndQueries) {
    // A wall moved to a layer the bots ignore stops blocking; SetLayer tells physics at once.
    constexpr int kGhostLayer = 20;
    Physics2D::IgnoreLayerCollision(kGhostLayer, kBotsLayer);
    auto& wall = MakeWall({1, 0}, {0.2f, 4});
    auto& bot = MakeCharacter("Bot", {0, 0});
    bot.sceneObject().AddComponent<Pusher>(Vec2{3, 0});
    Step(60, kStep);
    EXPECT_LT(Pos(bot).x, 1.f);  // held by the wall
    wall.sceneObject().SetLayer(kGhostLayer);
    Step(60, kStep);
    EXPECT_GT(Pos(bot).x, 1.5f);
    EXPECT_EQ(Physics2D::OverlapCircle({1, 0}, 0.05f, 1u << kWallsLayer), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({1, 0}, 0.05f, 1u << kGhostLayer), &wall);
}

TEST_F(EngineTest, PhysicsSync_ManyStaticCollidersShareAFewBodies) {
    // Walls come and go in any order; the shared bodies follow and leave nothing behind.
    std::vector<BoxCollider2D*> walls;
    for (int i = 0; i < 300; ++i) walls.push_back(&MakeWall({i * 1.f, 0}, {0.5f, 0.5f}));
    Step(1, kStep);
    auto s = PhysicsWorld::Get().stats();
    EXPECT_EQ(s.colliders, 300);
    EXPECT_LE(s.bodies, 300 / 32);
    for (int i = 0; i < 300; i += 2) Destroy(walls[i]->sceneObject());
    Step(1, kStep);
    EXPECT_EQ(At({3, 0}), walls[3]);
    EXPECT_EQ(At({4, 0}), nullptr);
    // A ray along the row passes where the gone walls stood.
    EXPECT_EQ(Physics2D::Raycast({-1, 0}, {1, 0}, 10, Physics2D::kAllLayers).collider.get(),
              walls[1]);
    walls[3]->transform().SetLocalPosition({3, 5, 0});
    Step(1, kStep);
    EXPECT_EQ(At({3, 5}), walls[3]);
    EXPECT_EQ(At({3, 0}), nullptr);
    engine.ForEachObject([](SceneObject& o) { Destroy(o); });
    Step(1, kStep);
    EXPECT_EQ(PhysicsWorld::Get().stats().bodies, 0);
}

}  // namespace

TEST_F(EngineTest, PhysicsSync_SurvivorsOfManyRemovalsStillBlockAndAreFound) {
    // Most walls of a shared body go (enough to rebuild it); those left still stop a body,
    // still start trigger pairs and are still found, and the gone ones are not.
    std::vector<BoxCollider2D*> walls;
    for (int i = 0; i < 300; ++i) walls.push_back(&MakeWall({i * 1.f, 0}, {0.5f, 0.5f}));
    auto& zone = MakeZone("Zone", {0, 3}, {1, 1});
    zone.sceneObject().AddComponent<TriggerLog>(log);
    Step(1, kStep);
    for (int i = 0; i < 300; ++i)
        if (i % 15 != 0) Destroy(walls[i]->sceneObject());
    Step(1, kStep);
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(At({i * 1.f, 0}), i % 15 == 0 ? walls[i] : nullptr);
    }
    // Rays find the survivors on the rebuilt body too.
    EXPECT_EQ(Physics2D::Raycast({0.5f, 0}, {1, 0}, 20, Physics2D::kAllLayers).collider.get(),
              walls[15]);
    auto& bot = MakeCharacter("Bot", {14.f, 1.f});
    bot.sceneObject().AddComponent<Pusher>(Vec2{0, -3});
    Step(60, kStep);
    EXPECT_LT(Pos(bot).y, 0.f) << "the gone wall at x = 14 lets it through";
    auto& held = MakeCharacter("Held", {15.f, 1.f});
    held.sceneObject().AddComponent<Pusher>(Vec2{0, -3});
    Step(60, kStep);
    EXPECT_GT(Pos(held).y, 0.2f) << "the wall left at x = 15 holds it";
    held.transform().SetPosition({0, 3, 0});
    Step(1, kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"Zone start Held"}));
}

TEST_F(EngineTest, PhysicsSync_ASceneLoadLeavesTheSurvivorsWallsAndTakesTheRest) {
    // The survivors share a body with a whole scene of walls that goes at once.
    std::vector<BoxCollider2D*> kept;
    for (int i = 0; i < 10; ++i) {
        kept.push_back(&MakeWall({i * 1.f, 5}, {0.5f, 0.5f}));
        SurviveSceneLoads(kept.back()->sceneObject());
    }
    for (int i = 0; i < 300; ++i) MakeWall({i * 1.f, 0}, {0.5f, 0.5f});
    SceneManager::SetBuildList({{"first", nullptr}, {"next", [] {
                                                         MakeWall({3.f, -5}, {0.5f, 0.5f});
                                                     }}});
    Step(1, kStep);
    SceneManager::LoadSceneImmediately(1);
    Step(1, kStep);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(At({i * 1.f, 5}), kept[i]) << i;
    for (int i = 0; i < 300; ++i) EXPECT_EQ(At({i * 1.f, 0}), nullptr) << i;
    EXPECT_NE(At({3.f, -5}), nullptr);
    auto& held = MakeCharacter("Held", {2.f, 6.f});
    held.sceneObject().AddComponent<Pusher>(Vec2{0, -3});
    Step(60, kStep);
    EXPECT_GT(Pos(held).y, 5.2f) << "a kept wall still holds it";
}

namespace {

/// As its object goes: casts a ray along the row of walls going with it, and puts up a wall
/// that survives the load (a collider that joins the world while the scene goes).
class LastToLeave : public Component {
public:
    LastToLeave(bool& rayHit, Ref<BoxCollider2D>& kept) : rayHit_(&rayHit), kept_(&kept) {}
    void OnDestroy() override {
        *rayHit_ = Physics2D::Raycast({-1, 0}, {1, 0}, 400, Physics2D::kAllLayers).hit ||
                   Physics2D::OverlapBox({150, 0}, {310, 1}, Physics2D::kAllLayers) != nullptr;
        auto& wall = MakeWall({50, 50}, {1, 1}, "Kept");
        SurviveSceneLoads(wall.sceneObject());
        *kept_ = wall;
    }

private:
    bool* rayHit_;
    Ref<BoxCollider2D>* kept_;
};

}  // namespace

TEST_F(EngineTest, PhysicsSync_ASceneGoingWholeLeavesNothingBehindAndTheNextSceneWorks) {
    // Nothing survives with a collider or a body: the whole simulation goes with the scene.
    bool rayHit = true;
    Ref<BoxCollider2D> kept;
    SceneManager::SetBuildList(
        {{"maze", nullptr},
         {"results", [this] {
              MakeWall({3, -5}, {1, 1}, "NewWall");
              MakeZone("NewZone", {10, -5}, {2, 2}).sceneObject().AddComponent<TriggerLog>(log);
          }}});
    MakeObject("Prober", {0, 0}, 0).AddComponent<LastToLeave>(rayHit, kept);
    for (int i = 0; i < 300; ++i) MakeWall({i * 1.f, 0}, {0.5f, 0.5f});
    MakeZone("Zone", {0, 5}, {2, 2}).sceneObject().AddComponent<TriggerLog>(log);
    MakeCharacter("Bot", {0.3f, 5}).sceneObject().AddComponent<TriggerLog>(log);
    auto& carrier = MakeCharacter("Carrier", {20, 5});
    MakeObject("Rider", {0, 1}, kBotsLayer, &carrier.sceneObject())
        .AddComponent<CircleCollider2D>()
        .SetRadius(0.2f);
    Step(2, kStep);
    ASSERT_EQ(log, (std::vector<std::string>{"Zone start Bot", "Bot start Zone"}));
    ASSERT_EQ(At({20, 6}), carrier.sceneObject().children()[0]->GetComponent<Collider2D>());
    log.clear();

    SceneManager::LoadSceneImmediately(1);
    EXPECT_FALSE(rayHit) << "a query while the scene goes found a collider going with it";
    EXPECT_TRUE(log.empty()) << "pairs end silently";
    for (Vec2 p : {Vec2{0, 0}, Vec2{150, 0}, Vec2{299, 0}, Vec2{0, 5}, Vec2{20, 5}, Vec2{20, 6}})
        EXPECT_EQ(At(p), nullptr) << p.x << ", " << p.y;
    EXPECT_FALSE(Physics2D::Raycast({-1, 0}, {1, 0}, 400, Physics2D::kAllLayers).hit);
    ASSERT_TRUE(kept);
    EXPECT_EQ(At({50, 50}), kept.get()) << "the wall put up while the scene went";
    ASSERT_NE(At({3, -5}), nullptr);
    EXPECT_EQ(At({3, -5})->sceneObject().name, "NewWall");

    Step(1, kStep);
    auto s = PhysicsWorld::Get().stats();
    EXPECT_EQ(s.colliders, 3);
    EXPECT_EQ(s.triggerPairs, 0);
    // The next scene's simulation: walls hold, triggers start, rays hit.
    auto& held = MakeCharacter("Held", {50, 51.5f});
    held.sceneObject().AddComponent<Pusher>(Vec2{0, -3});
    auto& walker = MakeCharacter("Walker", {10, -7.5f});
    walker.sceneObject().AddComponent<TriggerLog>(log);
    walker.sceneObject().AddComponent<Pusher>(Vec2{0, 3});
    Step(60, kStep);
    EXPECT_GT(Pos(held).y, 50.5f) << "the kept wall holds it";
    EXPECT_NE(std::find(log.begin(), log.end(), "NewZone start Walker"), log.end());
    RayHit hit = Physics2D::Raycast({0, -5}, {1, 0}, 20, 1u << kWallsLayer);
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(hit.collider->sceneObject().name, "NewWall");
}
