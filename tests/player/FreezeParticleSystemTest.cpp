#include "player/FreezeParticleSystem.h"

#include "../platform/physics/PhysicsScene.h"
#include "PlayerFixture.h"
#include "platform/pathfinding/AIPath.h"
#include "platform/render/ParticleSystem.h"
#include "player/PlayerFreeze.h"

namespace {

using namespace testing_support;
using platform::pathfinding::AIPath;

constexpr double kFrame = 1.0 / 30.0;
constexpr uint32_t kSprayMask = (1u << kWallsLayer) | (1u << kPlayerLayer) | (1u << kBotsLayer);

class FreezeParticleSystemTest : public EngineTest {
protected:
    /// A player facing up with a spray emitter on a child, as the frost character carries.
    void SetUp() override {
        EngineTest::SetUp();
        emitter = MakePlayerCharacter({0, 0});
        emitter.controls->ForceApplied = 10;
        freeze = &emitter.object->AddComponent<game::PlayerFreeze>();
        freeze->FreezeDuration = 2;
        freeze->SpeedMultiplier = 0.5f;
        auto& spray = platform::SceneObject::Create("Freeze Spray", emitter.object);
        particles = &spray.AddComponent<platform::ParticleSystem>();
        particles->playOnEnable = false;
        particles->rateOverTime = 60;
        particles->startSpeed = 5;
        particles->startLifetime = 1;
        particles->spread = 5;
        particles->collides = true;
        particles->collisionMask = kSprayMask;
        hits = &spray.AddComponent<game::FreezeParticleSystem>();
        hits->parent = emitter.object;
        hits->PlayerFreeze = freeze;
    }
    game::PlayerStatus& Bot(platform::Vec2 at, const char* tag) {
        platform::Rigidbody2D& rb = MakeCharacter("Bot", at, 0.25f, kBotsLayer);
        rb.sceneObject().tag = tag;
        auto& agent = rb.sceneObject().AddComponent<AIPath>();
        agent.maxSpeed = 2;
        auto& status = rb.sceneObject().AddComponent<game::PlayerStatus>();
        status.agent = agent;
        return status;
    }

    TestCharacter emitter;
    game::PlayerFreeze* freeze = nullptr;
    platform::ParticleSystem* particles = nullptr;
    game::FreezeParticleSystem* hits = nullptr;
};

TEST_F(FreezeParticleSystemTest, HitFreezesOnlyOtherTaggedCharacters) {
    game::PlayerStatus& enemy = Bot({3, 0}, "Enemy");
    TestCharacter other = MakePlayerCharacter({-3, 0}, "Other Player");
    game::PlayerStatus& untagged = Bot({0, 3}, "Untagged");
    hits->OnParticleHit(*emitter.object);
    hits->OnParticleHit(enemy.sceneObject());
    hits->OnParticleHit(*other.object);
    hits->OnParticleHit(untagged.sceneObject());
    EXPECT_FALSE(emitter.status->Frozen());
    EXPECT_NEAR(emitter.controls->ForceApplied, 10, 1e-5);
    EXPECT_TRUE(enemy.Frozen());
    EXPECT_NEAR(enemy.agent->maxSpeed, 1, 1e-5);
    EXPECT_TRUE(other.status->Frozen());
    EXPECT_FALSE(untagged.Frozen());
}

TEST_F(FreezeParticleSystemTest, SprayCrossesTriggersOffItsMaskAndFreezesTheBotAhead) {
    // A cell's inside area and a coin lie between the emitter and the bot.
    MakeZone("Cell Inside", {0, 1.5f}, {1.6f, 1.6f}, 12);
    MakeZone("Coin", {0, 2}, {0.3f, 0.3f}, 11);
    game::PlayerStatus& bot = Bot({0, 3}, "Enemy");
    MakeWall({0, 3.6f}, {2, 0.2f});
    freeze->Freeze();  // not wired: the event alone plays nothing
    EXPECT_EQ(particles->particleCount(), 0);
    freeze->OnFreezeAbility.AddListener(*particles, [this] { particles->Play(); });
    freeze->Freeze();
    Step(30, kFrame);
    EXPECT_TRUE(bot.Frozen());
    EXPECT_NEAR(bot.agent->maxSpeed, 1, 1e-5);  // many hits, one slowdown
    EXPECT_FALSE(emitter.status->Frozen());
}

}  // namespace
