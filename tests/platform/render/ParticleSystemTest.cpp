// The CPU particle emitter: emission, direction, lifetime, scaled time.
#include "EngineFixture.h"
#include "platform/render/ParticleSystem.h"

using namespace platform;
using testing_support::EngineTest;

namespace {
ParticleSystem& Emitter(float rotation = 0) {
    auto& o = SceneObject::Create("spray");
    o.transform().SetRotationZ(rotation);
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.rateOverTime = 30;
    ps.startLifetime = 0.5f;
    ps.startSpeed = 2;
    return ps;
}
}  // namespace

TEST_F(EngineTest, ParticleSystem_EmitsAtItsRateAndParticlesDieOfAge) {
    ParticleSystem& ps = Emitter();
    Step(15, 1.0 / 30);  // 0.5 s at 30 per second; the first ones are just dying
    EXPECT_NEAR(ps.particleCount(), 15, 1);
    Step(30, 1.0 / 30);
    EXPECT_NEAR(ps.particleCount(), 15, 1);  // steady state: rate x lifetime
    ps.Stop();
    Step(16, 1.0 / 30);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(EngineTest, ParticleSystem_ParticlesLeaveAlongTheUpAxisWithinTheSpread) {
    struct Case {
        float rotation, spread;
        Vec2 axis;
    };
    const Case cases[] = {{0, 0, {0, 1}}, {-90, 0, {1, 0}}, {180, 30, {0, -1}}};
    for (const Case& c : cases) {
        ParticleSystem& ps = Emitter(c.rotation);
        ps.spread = c.spread;
        Step(10, 1.0 / 30);
        ASSERT_GT(ps.particleCount(), 0);
        for (const auto& p : ps.particles()) {
            float angle = Vec2::Angle(c.axis, p.velocity);
            EXPECT_LE(angle, c.spread + 0.01f) << c.rotation;
            EXPECT_NEAR(p.velocity.Length(), 2, 1e-4f);
            EXPECT_GT(Vec2::Dot(p.position, c.axis), 0);  // they moved out along it
        }
        Destroy(ps.sceneObject());
        Step();
    }
}

TEST_F(EngineTest, ParticleSystem_StandsStillWhileTimeIsStopped) {
    ParticleSystem& ps = Emitter();
    Step(5, 1.0 / 30);
    auto before = ps.particles();
    Time::SetTimeScale(0);
    Step(30, 1.0 / 30);
    ASSERT_EQ(ps.particles().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(ps.particles()[i].position, before[i].position);
}

TEST_F(EngineTest, ParticleSystem_BurstsMaxParticlesAndFading) {
    ParticleSystem& ps = Emitter();
    ps.Stop(true);
    ps.rateOverTime = 0;
    ps.burstCount = 50;
    ps.maxParticles = 40;
    ps.looping = false;
    ps.Play();
    EXPECT_EQ(ps.particleCount(), 40);  // capped
    Step(1, 0.25);
    const auto& p = ps.particles().front();
    EXPECT_NEAR(ps.ColorOf(p).a, 0.5f, 1e-4f);  // half way from opaque to clear
    Step(1, 0.3);
    EXPECT_EQ(ps.particleCount(), 0);
}
