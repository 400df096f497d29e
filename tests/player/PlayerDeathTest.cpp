#include "player/PlayerDeath.h"

#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "platform/render/ParticleSystem.h"
#include "player/PlayerDeadExplosion.h"

namespace {

using namespace testing_support;

class PlayerDeathTest : public EngineTest {};

bool Hidden(const TestCharacter& c) {
    return !c.sprite->enabled() && !c.controls->enabled() && !c.collider->enabled() &&
           !c.rb->simulated();
}
bool Shown(const TestCharacter& c) {
    return c.sprite->enabled() && c.controls->enabled() && c.collider->enabled() &&
           c.rb->simulated();
}

TEST_F(PlayerDeathTest, LethalDamageTellsHealthThenDeathThenHides) {
    TestCharacter c = MakePlayerCharacter();
    std::vector<std::string> order;
    c.health->OnHealthChanged.AddListener(*c.object, [&] { order.push_back("changed"); });
    c.health->OnDeath.AddListener(*c.object, [&] { order.push_back("onDeath"); });
    c.death->m_OnPlayerDeath.AddListener(*c.object, [&] {
        order.push_back(std::string("playerDeath") + (c.sprite->enabled() ? " shown" : " hidden"));
    });
    c.health->Damage(1000);
    // The death wiring listens first (added with the character), so it runs before ours.
    EXPECT_EQ(order, (std::vector<std::string>{"changed", "playerDeath shown", "onDeath"}));
    EXPECT_TRUE(Hidden(c));
    // Hiding leaves the object and the rest of the character running.
    EXPECT_TRUE(c.object->activeSelf());
    EXPECT_TRUE(c.status->enabled());
}

TEST_F(PlayerDeathTest, InvulnerabilityRefusesDeathButNotDeathImmediate) {
    struct Case {
        const char* call;
        bool dies;
    };
    for (Case k : {Case{"Death", false}, Case{"DeathImmediate", true}}) {
        SCOPED_TRACE(k.call);
        TestCharacter c = MakePlayerCharacter();
        int deaths = 0;
        c.death->m_OnPlayerDeath.AddListener(*c.object, [&] { ++deaths; });
        c.status->InvulTimerSet(5);
        if (std::string(k.call) == "Death")
            c.death->Death();
        else
            c.death->DeathImmediate();
        EXPECT_EQ(deaths, k.dies ? 1 : 0);
        EXPECT_EQ(Hidden(c), k.dies);
        EXPECT_EQ(Shown(c), !k.dies);
    }
}

TEST_F(PlayerDeathTest, ReviveShowsTheCharacterAgain) {
    TestCharacter c = MakePlayerCharacter();
    Step();
    c.death->DeathImmediate();
    Step();
    c.death->Revive();
    EXPECT_TRUE(Shown(c));
}

TEST_F(PlayerDeathTest, ExplosionBurstsOnTheDeathEvent) {
    TestCharacter c = MakePlayerCharacter({1, 2});
    auto& boom = platform::SceneObject::Create("Explosion", c.object);
    auto& particles = boom.AddComponent<platform::ParticleSystem>();
    particles.playOnEnable = false;
    particles.looping = false;
    particles.rateOverTime = 0;
    particles.burstCount = 30;
    auto& explosion = boom.AddComponent<game::PlayerDeadExplosion>();
    c.death->m_OnPlayerDeath.AddListener(explosion,
                                         [&explosion] { explosion.OnPlayerDeath_Explosion(); });
    Step(5);
    EXPECT_EQ(particles.particleCount(), 0);
    c.health->Damage(1000);
    EXPECT_EQ(particles.particleCount(), 30);
    Step(3);
    // The burst leaves from where the character died and spreads out.
    ASSERT_GT(particles.particleCount(), 0);
    EXPECT_GT(platform::Vec2::Distance(particles.particles()[0].position, {1, 2}), 0.05f);
}

}  // namespace
