// Queries by layer mask (ray casts, circle and box overlaps) and the layer collision matrix.
#include <algorithm>

#include "PhysicsScene.h"

using namespace platform;
using testing_support::EngineTest;
using testing_support::kBotsLayer;
using testing_support::kWallsLayer;
using testing_support::MakeCharacter;
using testing_support::MakeObject;
using testing_support::MakeWall;
using testing_support::MakeZone;

namespace {
constexpr uint32_t Bit(int layer) {
    return 1u << layer;
}
constexpr uint32_t kWalls = Bit(kWallsLayer);
constexpr uint32_t kBots = Bit(kBotsLayer);
}  // namespace

TEST_F(EngineTest, Physics2D_RaycastReportsTheNearestHitOnTheMask) {
    auto& near = MakeWall({2, 0}, {0.2f, 2}, "Near", 12);
    auto& far = MakeWall({4, 0}, {0.2f, 2}, "Far");
    auto& bot = MakeCharacter("Bot", {3, 0}, 0.25f);
    struct Case {
        const char* name;
        uint32_t mask;
        Collider2D* collider;
        float distance;
        SceneObject* hitObject;
    } cases[] = {
        {"everything", Physics2D::kAllLayers, &near, 1.9f, &near.sceneObject()},
        {"walls and bots", kWalls | kBots, bot.GetComponent<Collider2D>(), 2.75f,
         &bot.sceneObject()},
        {"walls", kWalls, &far, 3.9f, &far.sceneObject()},
        {"nothing there", Bit(3), nullptr, 0, nullptr},
    };
    for (auto c : cases) {
        RayHit hit = Physics2D::Raycast({0, 0}, {2, 0}, 10, c.mask);  // any length of direction
        EXPECT_EQ(static_cast<bool>(hit), c.collider != nullptr) << c.name;
        EXPECT_EQ(hit.collider.get(), c.collider) << c.name;
        EXPECT_EQ(hit.hitObject.get(), c.hitObject) << c.name;
        if (!hit) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        EXPECT_NEAR(hit.point.x, c.distance, 1e-4f) << c.name;
        EXPECT_NEAR(hit.fraction, c.distance / 10, 1e-5f) << c.name;
        EXPECT_NEAR(hit.normal.x, -1, 1e-5f) << c.name;
    }
    // Too short to reach, or no direction at all.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.8f, Physics2D::kAllLayers));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 10, Physics2D::kAllLayers));
}

TEST_F(EngineTest, Physics2D_RayFromInsideAColliderReportsTheWallBehind) {
    // A bot's vision starts inside its own circle; a zone trigger may contain it too.
    MakeWall({3, 0}, {0.2f, 2});
    struct Case {
        const char* name;
        bool box;
        bool trigger;
    } cases[] = {{"circle", false, false}, {"box", true, false}, {"trigger box", true, true}};
    for (auto c : cases) {
        auto& o = MakeObject(c.name, {0, 0}, kBotsLayer);
        Collider2D* own;
        if (c.box)
            own = &o.AddComponent<BoxCollider2D>();
        else
            own = &o.AddComponent<CircleCollider2D>();
        own->SetTrigger(c.trigger);
        for (Vec2 dir : {Vec2{1, 0}, Vec2{1, 0.01f}}) {
            RayHit hit = Physics2D::Raycast({0.1f, 0}, dir, 5, Physics2D::kAllLayers);
            ASSERT_TRUE(hit) << c.name;
            EXPECT_EQ(hit.collider->sceneObject().name, "Wall") << c.name;
            EXPECT_NEAR(hit.distance, 2.8f, 0.01f) << c.name;
        }
        // From outside, the same collider is hit like any other.
        RayHit fromOutside = Physics2D::Raycast({-2, 0}, {1, 0}, 5, Physics2D::kAllLayers);
        EXPECT_EQ(fromOutside.collider.get(), own) << c.name;
        Destroy(o);
        Step();
    }
}

TEST_F(EngineTest, Physics2D_RaycastHitsTriggersAndNotDisabledColliders) {
    auto& coin = MakeZone("Coin", {1, 0}, {0.2f, 0.2f}, 11);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 5, Bit(11)).collider.get(), &coin);
    coin.SetEnabled(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 5, Bit(11)));
    coin.SetEnabled(true);
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}, 5, Bit(11)));
    // A coin taken this frame is already gone for the others.
    Destroy(coin.sceneObject());
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 5, Bit(11)));
}

TEST_F(EngineTest, Physics2D_RaysFollowCollidersThroughMovesLayersAndRemovals) {
    // Rays keep their own index of static colliders by layer and a list of the bodies' ones:
    // every change must reach it by the next step.
    constexpr int kGhostLayer = 20;
    constexpr uint32_t kGhost = Bit(kGhostLayer);
    auto& wall = MakeWall({2, 0}, {0.2f, 2});
    float y = 0;  // the rays run along this line
    auto distance = [&y](uint32_t mask) {
        RayHit hit = Physics2D::Raycast({0, y}, {1, 0}, 10, mask);
        return hit ? hit.distance : -1.f;
    };
    EXPECT_NEAR(distance(kWalls), 1.9f, 1e-4f);
    wall.transform().SetLocalPosition({3, 5, 0});
    Step(1, 0.02);  // a physics step syncs
    EXPECT_EQ(distance(kWalls), -1.f) << "moved away";
    y = 5;
    EXPECT_NEAR(distance(kWalls), 2.9f, 1e-4f) << "moved here";
    wall.sceneObject().SetLayer(kGhostLayer);
    Step(1, 0.02);  // a physics step syncs
    EXPECT_EQ(distance(kWalls), -1.f) << "left the walls' layer";
    EXPECT_NEAR(distance(kGhost), 2.9f, 1e-4f) << "on its new layer";
    wall.SetSize({1.2f, 2});
    Step(1, 0.02);  // a physics step syncs
    EXPECT_NEAR(distance(kGhost), 2.4f, 1e-4f) << "grown";

    auto& bot = MakeCharacter("Bot", {1.5f, 5}, 0.25f);
    Step(1, 0.02);  // a physics step syncs
    EXPECT_NEAR(distance(kBots | kGhost), 1.25f, 1e-4f) << "a body in front of the wall";
    bot.SetSimulated(false);
    Step(1, 0.02);  // a physics step syncs
    EXPECT_NEAR(distance(kBots | kGhost), 2.4f, 1e-4f) << "a body out of the simulation";
    bot.SetSimulated(true);
    bot.transform().SetPosition({0.8f, 5, 0});
    Step(1, 0.02);  // a physics step syncs
    EXPECT_NEAR(distance(kBots | kGhost), 0.55f, 1e-3f) << "back in, and moved";

    Destroy(wall.sceneObject());
    Destroy(bot.sceneObject());
    Step(1, 0.02);  // a physics step syncs
    EXPECT_EQ(distance(Physics2D::kAllLayers), -1.f) << "both gone";
}

TEST_F(EngineTest, Physics2D_RayResultOutlivesItsCollider) {
    auto& bot = MakeCharacter("Bot", {1, 0});
    RayHit kept = Physics2D::Raycast({0, 0}, {1, 0}, 5, Physics2D::kAllLayers);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept.rigidbody.get(), &bot);
    Destroy(bot.sceneObject());
    Step();
    EXPECT_TRUE(kept);  // a record of what was seen
    EXPECT_EQ(kept.collider.get(), nullptr);
    EXPECT_EQ(kept.hitObject.get(), nullptr);
}

TEST_F(EngineTest, Physics2D_OverlapBoxReturnsTheFirstColliderOnTheMaskOnly) {
    // The saw's probe for the cell's inside zone, with walls and bots around it.
    MakeWall({0, 0.55f}, {2, 0.2f});
    MakeCharacter("Bot", {0.2f, 0});
    auto& inside = MakeZone("Inside", {0, 0}, {1.8f, 1.8f}, 12);
    auto& neighbour = MakeZone("Neighbour", {1.9f, 0}, {1.8f, 1.8f}, 12);
    EXPECT_EQ(Physics2D::OverlapBox({0, 0}, {1, 1}, Bit(12)), &inside);
    // Both inside zones touch this box: the first in collider order wins.
    EXPECT_EQ(Physics2D::OverlapBox({1, 0}, {1, 1}, Bit(12)), &inside);
    EXPECT_EQ(Physics2D::OverlapBox({2.5f, 0}, {1, 1}, Bit(12)), &neighbour);
    EXPECT_EQ(Physics2D::OverlapBox({0, 0}, {1, 1}, Bit(5)), nullptr);
    EXPECT_EQ(Physics2D::OverlapBox({10, 0}, {1, 1}, Bit(12)), nullptr);
    std::vector<Collider2D*> all;
    EXPECT_EQ(Physics2D::OverlapBoxAll({1, 0}, {1, 1}, all, Bit(12)), 2);
    EXPECT_EQ(all, (std::vector<Collider2D*>{&inside, &neighbour}));
    EXPECT_EQ(Physics2D::OverlapBoxAll({0, 0}, {1, 1}, all, Physics2D::kAllLayers),
              3);  // wall, bot, inside
}

TEST_F(EngineTest, Physics2D_OverlapsAreExactNotBroadPhaseBoxes) {
    // Box2D's tree keeps fattened boxes; shapes just outside them must not be reported.
    auto& coin = MakeObject("Coin", {0, 0}, 11).AddComponent<CircleCollider2D>();
    coin.SetRadius(0.5f);
    auto& wall = MakeWall({3, 0}, {1, 1});
    wall.transform().SetLocalEulerAngles({0, 0, 45});
    struct Case {
        Vec2 center;
        float radius;
        int found;
    } circles[] = {
        {{0.9f, 0}, 0.39f, 0},    {{0.9f, 0}, 0.41f, 1},    // circle to circle
        {{0.4f, 0.4f}, 0.05f, 0}, {{0.3f, 0.3f}, 0.1f, 1},  // inside the coin's box, not on it
        {{2, 0}, 0.28f, 0},       {{2, 0}, 0.3f, 1},        // towards the turned wall's corner
        {{3, 0}, 0.01f, 1},                                 // deep inside
    };
    std::vector<Collider2D*> found;
    for (auto c : circles)
        EXPECT_EQ(Physics2D::OverlapCircleAll(c.center, c.radius, found, Physics2D::kAllLayers),
                  c.found)
            << c.center.x << "," << c.center.y << " r " << c.radius;
    // Boxes likewise: the wall's corner reaches x = 3 - 0.7071.
    EXPECT_EQ(Physics2D::OverlapBox({2.2f, 0}, {0.1f, 0.1f}, kWalls), nullptr);
    EXPECT_EQ(Physics2D::OverlapBox({2.3f, 0}, {0.1f, 0.1f}, kWalls), &wall);
    // Shapes that merely touch count.
    EXPECT_EQ(Physics2D::OverlapBox({1, 0}, {1, 1}, Bit(11)), &coin);
}

TEST_F(EngineTest, Physics2D_OverlapCircleAllFindsEveryLayerWithoutAFilter) {
    // A bot claiming coins: everything within its reach, triggers included, in collider order.
    auto& a = MakeZone("Coin A", {0.1f, 0}, {0.2f, 0.2f}, 11);
    auto& b = MakeObject("Coin B", {-0.1f, 0}, 11).AddComponent<CircleCollider2D>();
    b.SetRadius(0.1f);
    b.SetTrigger(true);
    MakeZone("Far coin", {2, 0}, {0.2f, 0.2f}, 11);
    auto& self = MakeCharacter("Bot", {0, 0});
    std::vector<Collider2D*> expected{&a, &b, self.GetComponent<Collider2D>()};
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 0.3f, Physics2D::kAllLayers), expected);
    std::vector<Collider2D*> reused{nullptr, nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 0.3f, reused, Bit(11)), 2);
    EXPECT_EQ(reused, (std::vector<Collider2D*>{&a, &b}));
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.3f, Bit(kBotsLayer)),
              self.GetComponent<Collider2D>());
}

TEST_F(EngineTest, Physics2D_QueriesSeeCollidersSwitchedOnThisFrame) {
    // Cells come on during a frame and the navigation grid is scanned right after.
    auto& cell = SceneObject::Create("Cell");
    cell.SetActive(false);
    auto& wall = MakeObject("Wall", {1, 1}, kWallsLayer, &cell).AddComponent<BoxCollider2D>();
    EXPECT_EQ(Physics2D::OverlapBox({1, 1}, {0.5f, 0.5f}, kWalls), nullptr);
    cell.SetActive(true);
    EXPECT_EQ(Physics2D::OverlapBox({1, 1}, {0.5f, 0.5f}, kWalls), &wall);
    cell.SetActive(false);
    EXPECT_EQ(Physics2D::OverlapBox({1, 1}, {0.5f, 0.5f}, kWalls), nullptr);
}

TEST_F(EngineTest, Physics2D_MovedCollidersAreQueriedWhereTheyWereUntilSynced) {
    auto& wall = MakeWall({0, 0}, {1, 1});
    Step(1, 0.02);  // one physics step: the wall is in the world
    wall.transform().SetLocalPosition({5, 0, 0});
    EXPECT_EQ(Physics2D::OverlapBox({0, 0}, {0.5f, 0.5f}, kWalls), &wall);
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapBox({0, 0}, {0.5f, 0.5f}, kWalls), nullptr);
    EXPECT_EQ(Physics2D::OverlapBox({5, 0}, {0.5f, 0.5f}, kWalls), &wall);
    // Size changes go through at once.
    wall.SetSize({4, 1});
    EXPECT_EQ(Physics2D::OverlapBox({6.8f, 0}, {0.1f, 0.1f}, kWalls), &wall);
}

TEST_F(EngineTest, Physics2D_LayerCollisionMatrixIsSymmetric) {
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(9, 13));
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(9), Physics2D::kAllLayers);
    Physics2D::IgnoreLayerCollision(9, 13);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 13));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(13, 9));
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(9), ~Bit(13));
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(13), ~Bit(9));
    Physics2D::IgnoreLayerCollision(13, 9, false);
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(9), Physics2D::kAllLayers);
    for (auto [a, b] : {std::pair{-1, 0}, {0, 32}, {40, 40}}) {
        EXPECT_THROW(Physics2D::IgnoreLayerCollision(a, b), std::out_of_range);
        EXPECT_THROW(Physics2D::GetIgnoreLayerCollision(a, b), std::out_of_range);
    }
    EXPECT_THROW(Physics2D::GetLayerCollisionMask(32), std::out_of_range);
}

TEST_F(EngineTest, Physics2D_ABigBoxFindsEveryColliderWhollyInsideIt) {
    // One query over a whole maze's walls: walls far smaller than the box and lying deep inside
    // it (these near its diagonal were missed), and a bot's circle, must all be found.
    std::vector<Collider2D*> inside;
    for (Vec2 at : {Vec2{-9, -10}, Vec2{-7, -8}, Vec2{-1, -2}, Vec2{3, 2}})
        inside.push_back(&MakeWall(at, {2.2f, 0.2f}));
    for (Vec2 at : {Vec2{-10, -9}, Vec2{-4, -3}, Vec2{4, 5}, Vec2{6, 7}})
        inside.push_back(&MakeWall(at, {0.2f, 2.2f}));
    inside.push_back(MakeCharacter("Bot", {-5, -5}, 0.25f).GetComponent<Collider2D>());
    Step();
    for (const Vec2 size : {Vec2{200, 200}, Vec2{60, 60}, Vec2{24, 24}}) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        std::vector<Collider2D*> found;
        Physics2D::OverlapBoxAll({0, 0}, size, found, Physics2D::kAllLayers);
        for (Collider2D* c : inside)
            EXPECT_NE(std::find(found.begin(), found.end(), c), found.end())
                << "missed " << c->sceneObject().name << " at " << c->bounds().center.x << ", "
                << c->bounds().center.y;
        EXPECT_EQ(found.size(), inside.size());
    }
    // Touching still counts, a hair apart does not.
    EXPECT_NE(Physics2D::OverlapBox({-9, -11.1f}, {2, 2}, kWalls), nullptr);
    EXPECT_EQ(Physics2D::OverlapBox({-9, -11.11f}, {2, 2}, kWalls), nullptr);
}
