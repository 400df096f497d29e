/*
 * Checks the hypnotising waves: when an emitter sends them, how a wave grows and flies, and what
 * ends it. Emitter gives a player character the component and a wave template, and Hypnotize then
 * sends three waves that become children of that character. Bot and a wall stand in the way as
 * targets, and the template's layer mask decides which of them a wave reacts to. Times are counted
 * in frames of 1/30 s.
 */
#include "player/PlayerHypnotize.h"

#include <vector>

#include "../platform/physics/PhysicsScene.h"
#include "PlayerFixture.h"
#include "platform/pathfinding/AIPath.h"
#include "player/HypnotazingWave.h"

namespace {

using namespace testing_support;
using platform::pathfinding::AIPath;

constexpr double kFrame = 1.0 / 30.0;
constexpr int kWavesLayer = 15;
// One bit per layer number; a layer is on the mask when its bit is set.
constexpr uint32_t kWallsAndBots = (1u << kWallsLayer) | (1u << kBotsLayer);

/// Notes the game time at which each wave is created.
class Birth : public platform::Component {
public:
    explicit Birth(std::vector<double>* times) : times_(times) {}
    void OnCreate() override { times_->push_back(platform::Time::time()); }

private:
    // Not owned: the test's vector has to outlive the waves made from the template.
    std::vector<double>* times_;
};

platform::Template WaveTemplate(uint32_t mask, std::vector<double>* births = nullptr) {
    // The lambda runs later, whenever a wave is created, so it captures by value; references to
    // the parameters would be dead by then.
    return platform::Template("Wave", [mask, births](platform::SceneObject& root) {
        root.layer = kWavesLayer;
        auto& rb = root.AddComponent<platform::Rigidbody2D>();
        rb.SetFreezeRotation(true);
        auto& collider = root.AddComponent<platform::CircleCollider2D>();
        collider.SetRadius(0.5f);
        // A trigger reports what it touches without pushing it, so the wave does not shove the bot
        // aside.
        collider.SetTrigger(true);
        auto& wave = root.AddComponent<game::HypnotazingWave>();
        wave.startScale = {0.2f, 0.2f, 1};
        wave.targetScale = {0.6f, 0.6f, 1};
        wave.Speed = 2;
        wave.HypnotizeTime = 3;
        wave.ObstaclesLayerMask = mask;
        if (births) root.AddComponent<Birth>(births);
    });
}

class PlayerHypnotizeTest : public EngineTest {
protected:
    game::PlayerHypnotize& Emitter(uint32_t mask, std::vector<double>* births = nullptr) {
        player = MakePlayerCharacter({0, 0});
        auto& h = player.object->AddComponent<game::PlayerHypnotize>();
        h.wawesTemplate = WaveTemplate(mask, births);
        h.wawesInterval = 0.5f;
        return h;
    }
    game::PlayerStatus& Bot(platform::Vec2 at) {
        platform::Rigidbody2D& rb = MakeCharacter("Bot", at, 0.25f, kBotsLayer);
        rb.sceneObject().tag = "Enemy";
        auto& agent = rb.sceneObject().AddComponent<AIPath>();
        auto& status = rb.sceneObject().AddComponent<game::PlayerStatus>();
        // With an agent set, effects act on the bot's path movement; a bot has no player controls.
        status.agent = agent;
        return status;
    }
    std::vector<game::HypnotazingWave*> Waves() {
        return platform::FindObjectsOfType<game::HypnotazingWave>();
    }

    TestCharacter player;
};

// The mask of 0 lets the waves touch nothing, so all three are still there for the parent check at
// the end.
TEST_F(PlayerHypnotizeTest, ThreeWavesLeaveAboutHalfASecondApart) {
    std::vector<double> births;
    auto& h = Emitter(0, &births);
    Step(1, kFrame);
    const double start = platform::Time::time();
    h.Hypnotize();
    // Three seconds, well past the last wave at about one second, so a fourth would be counted.
    Step(90, kFrame);
    ASSERT_EQ(births.size(), 3u);
    const double expected[] = {0, 0.5, 1.0};
    for (int i = 0; i < 3; ++i) {
        // Each wait is the interval plus about a frame.
        EXPECT_GE(births[i] - start, expected[i] - 1e-6) << i;
        // For the last wave this allows up to 1.0 + 3/30 = 1.1 s, since the extra frames add up
        // from wait to wait.
        EXPECT_LE(births[i] - start, expected[i] + (i + 1) * kFrame + 1e-6) << i;
    }
    for (auto* w : Waves()) EXPECT_EQ(w->parent.get(), player.object);
}

TEST_F(PlayerHypnotizeTest, WaveGrowsForASecondAndFliesWhereItsEmitterFaced) {
    player = MakePlayerCharacter({0, 0});
    player.object->transform().SetRotationZ(-90);  // facing right
    // Created directly with the emitter's angle, so the test covers the wave's own motion without
    // the emitter's timing.
    auto& wave = platform::Instantiate(WaveTemplate(0), {0, 0}, -90);
    auto& w = *wave.GetComponent<game::HypnotazingWave>();
    EXPECT_NEAR(wave.transform().localScale().x, 0.2f, 1e-5);
    Step(15, kFrame);
    // Half a second is half the growth: 0.2 + 0.5 * 0.4 = 0.4.
    EXPECT_NEAR(wave.transform().localScale().x, 0.4f, 0.02f);
    Step(30, kFrame);
    // The last growth step is the frame before t passes 1: within a frame's growth of the target.
    const float grown = wave.transform().localScale().x;
    // Growth is 0.4 per second, about 0.013 per frame, and that much may be missing at the end.
    EXPECT_NEAR(grown, 0.6f, 0.4f * kFrame + 1e-3f);
    float x = wave.transform().position().x;
    Step(30, kFrame);
    EXPECT_EQ(wave.transform().localScale().x, grown);  // growth over, flight goes on
    EXPECT_NEAR(wave.transform().position().x - x, w.Speed * 1.0f, 0.05f);
    EXPECT_NEAR(wave.transform().position().y, 0, 1e-3);
}

TEST_F(PlayerHypnotizeTest, WaveReactsOnlyToItsMaskAndNeverToItsEmitter) {
    struct Case {
        const char* what;
        uint32_t mask;
        bool botHypnotized;
        bool waveEndsBeforeWall;
    };
    const Case cases[] = {
        {"bot on the mask", kWallsAndBots, true, true},
        {"bot off the mask", 1u << kWallsLayer, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The player's own layer is on the mask in both cases, so the mask cannot be what spares
        // the emitter.
        auto& h = Emitter(k.mask | (1u << kPlayerLayer));
        game::PlayerStatus& bot = Bot({0, 2});
        MakeWall({0, 4}, {3, 0.2f});
        h.Hypnotize();
        Step(1, kFrame);
        ASSERT_EQ(Waves().size(), 1u);
        game::HypnotazingWave* first = Waves()[0];
        // Reads as null once the wave is destroyed, where the plain pointer would dangle.
        platform::Ref<game::HypnotazingWave> wave = first;
        EXPECT_FALSE(player.status->Hypnotized());  // created inside its emitter: ignored
        Step(30, kFrame);                           // the wave is past the bot by now
        EXPECT_EQ(bot.Hypnotized(), k.botHypnotized);
        // At speed 2 the wave has covered about 2 units in 31 frames, so one that is still alive
        // has not yet met the wall at 4.
        EXPECT_EQ(!wave, k.waveEndsBeforeWall);
        Step(60, kFrame);
        EXPECT_FALSE(wave);  // the wall ends every wave, with no effect of its own
        EXPECT_FALSE(player.status->Hypnotized());
        for (auto* o : {player.object, &bot.sceneObject()}) platform::Destroy(*o);
        // The later waves may still be flying, and the next pass expects exactly one wave after
        // its first frame.
        for (auto* w : Waves()) platform::Destroy(w->sceneObject());
        Step();
    }
}

}  // namespace
