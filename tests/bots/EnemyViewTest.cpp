// Bot vision: the five rays' directions, walls hiding what is behind them, the blind spots,
// a bot never seeing itself.
#include <cmath>

#include "BotScene.h"
#include "platform/Objects.h"

using namespace platform;
using game::EnemyView;
using testing_support::BotScene;

namespace {

TEST(EnemyView, VectorRotateTurnsClockwiseAndKeepsLength) {
    struct Case {
        Vec2 v;
        float angle;
        Vec2 expected;
    } cases[] = {
        {{0, 1}, 30, {0.5f, 0.8660254f}},
        {{0, 1}, -30, {-0.5f, 0.8660254f}},
        {{0, 1}, 90, {1, 0}},
        {{1, 0}, 90, {0, -1}},
        {{0, 2}, 180, {0, -2}},
        {{3, 4}, 0, {3, 4}},
    };
    for (const Case& c : cases) {
        const Vec2 r = EnemyView::VectorRotate(c.v, c.angle);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f) << c.angle;
        EXPECT_NEAR(r.y, c.expected.y, 1e-5f) << c.angle;
        EXPECT_NEAR(r.Length(), c.v.Length(), 1e-5f);
    }
}

// One coin at a time around a bot facing up (or turned): which slot sees it, if any.
TEST_F(BotScene, EnemyView_EachSlotLooksOneWayAndNothingSeesBehind) {
    struct Case {
        float rotation;
        Vec2 coin;
        int slot;  // -1: unseen
    } cases[] = {
        {0, {0, 2}, 0},           {0, {-1, 1.7320508f}, 1},  // 30 degrees left of forward
        {0, {1, 1.7320508f}, 2},  {0, {2, 0}, 3},
        {0, {-2, 0}, 4},          {0, {0, -2}, -1},  // straight behind
        {0, {1.7320508f, 1}, -1},  // between the right ray and the forward-right one
        {0, {-1.3f, -1.3f}, -1},   // behind to the left
        {-90, {2, 0}, 0},          // turned to face right
        {-90, {0, -2}, 3},        {180, {0, -2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "rotation " << c.rotation << " coin " << c.coin.x << ", " << c.coin.y);
        EnemyView& view = Eyes({0, 0}, c.rotation);
        SceneObject& coin = Coin(c.coin);
        PhysicsStep();
        for (int i = 0; i < EnemyView::kSlots; ++i) {
            EXPECT_EQ(view.views[i].hit, i == c.slot) << "slot " << i;
            if (i == c.slot) {
                EXPECT_EQ(view.views[i].hitObject.get(), &coin);
            }
        }
        Destroy(view.sceneObject());
        Destroy(coin);
        Step();
    }
}

TEST_F(BotScene, EnemyView_WallsHideWhatIsBehindThemAndTheBotNeverSeesItself) {
    EnemyView& view = Eyes({0, 0});
    SceneObject& coin = Coin({0, 2});
    SceneObject& wall = Wall({0, 1}, {0.4f, 0.2f});
    PhysicsStep();
    ASSERT_TRUE(view.views[0].hit);
    EXPECT_EQ(view.views[0].hitObject.get(), &wall);
    EXPECT_NEAR(view.views[0].distance, 0.9f, 1e-3f);
    for (int i = 1; i < EnemyView::kSlots; ++i)
        EXPECT_FALSE(view.views[i].hit) << "slot " << i << " saw the bot's own body";

    // The wall goes: the coin shows at the next step; the coin goes: the slot empties.
    Destroy(wall);
    Step();
    PhysicsStep();
    EXPECT_EQ(view.views[0].hitObject.get(), &coin);
    coin.transform().SetPosition(Vec2{0, -2});  // the world sees the move after one step
    PhysicsStep();
    PhysicsStep();
    EXPECT_FALSE(view.views[0].hit);
}

TEST_F(BotScene, EnemyView_ReachIsItsDistanceOneByDefault) {
    auto& o = Body("bot", {0, 0}, testing_support::kBots, "Enemy");
    auto& view = o.AddComponent<EnemyView>();
    view.ObjectsLayerMask = testing_support::kVisionMask;
    EXPECT_EQ(view.distance, 1.f);
    SceneObject& coin = Coin({0, 1.2f});  // its near edge at 1.05
    PhysicsStep();
    EXPECT_FALSE(view.views[0].hit);
    coin.transform().SetPosition(Vec2{0, 1.1f});
    PhysicsStep();
    PhysicsStep();
    EXPECT_TRUE(view.views[0].hit);
}

}  // namespace
