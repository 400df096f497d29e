// Particles that meet physics colliders, and lights whose outline stops at shadow casters.
#include "../physics/PhysicsScene.h"
#include "platform/render/Light2D.h"
#include "platform/render/ParticleSystem.h"

using namespace platform;
using namespace testing_support;

namespace {
/// Counts the particle hits its object hears of, by the name of what was hit.
class HitLog : public Component {
public:
    explicit HitLog(std::vector<std::string>* log) : log_(log) {}
    void OnParticleHit(SceneObject& other) override { log_->push_back(other.name); }

private:
    std::vector<std::string>* log_;
};

ParticleSystem& Spray(SceneObject& on, std::vector<std::string>* log, uint32_t mask) {
    auto& ps = on.AddComponent<ParticleSystem>();
    ps.rateOverTime = 30;
    ps.startSpeed = 4;
    ps.startLifetime = 2;
    ps.spread = 0;
    ps.collides = true;
    ps.collisionMask = mask;
    on.AddComponent<HitLog>(log);
    return ps;
}
}  // namespace

TEST_F(EngineTest, ParticleSystem_HitsCollidersOnItsMaskAndReportsThemToTheEmitter) {
    struct Case {
        const char* what;
        uint32_t mask;
        bool hits;
    };
    const Case cases[] = {
        {"wall on the mask", 1u << kWallsLayer, true},
        {"wall not on the mask", 1u << kBotsLayer, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> hits;
        BoxCollider2D& wall = MakeWall({0, 2}, {4, 0.2f});
        auto& emitter = MakeObject("emitter", {0, 0}, 0);
        ParticleSystem& ps = Spray(emitter, &hits, c.mask);
        Step(60, 1.0 / 30);
        float furthest = -1;
        for (const auto& p : ps.particles()) furthest = std::max(furthest, p.position.y);
        if (c.hits) {
            ASSERT_FALSE(hits.empty()) << c.what;
            EXPECT_TRUE(std::all_of(hits.begin(), hits.end(), [](auto& n) { return n == "Wall"; }));
            EXPECT_LE(furthest, 1.9f + 1e-3f) << c.what;  // none got through
            // About one hit per particle that reached the wall (0.475 s of flight).
            EXPECT_NEAR(static_cast<int>(hits.size()), 46, 3) << c.what;
        } else {
            EXPECT_TRUE(hits.empty()) << c.what;
            EXPECT_GT(furthest, 2.5f) << c.what;
        }
        Destroy(wall.sceneObject());
        Destroy(emitter);
        Step();
    }
}

TEST_F(EngineTest, ParticleSystem_IgnoresTheColliderItStartsInsideAndNamesTheBodysObject) {
    std::vector<std::string> hits;
    Rigidbody2D& self = MakeCharacter("Self", {0, 0}, 0.3f);
    MakeCharacter("Rival", {0, 1.5f}, 0.3f);
    Spray(self.sceneObject(), &hits, 1u << kBotsLayer);
    Step(30, 1.0 / 30);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(std::count(hits.begin(), hits.end(), "Self"), 0);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), "Rival"), static_cast<long>(hits.size()));
}

TEST_F(EngineTest, Light2D_OutlineStopsAtShadowCastersJustInsideTheirFace) {
    MakeWall({1, 0}, {0.2f, 4});  // its face at x = 0.9
    Step();
    auto& lamp = MakeObject("lamp", {0, 0}, 0);
    auto& light = lamp.AddComponent<Light2D>();
    light.outerRadius = 3;
    light.shadowRays = 4;  // raised to 8: +x, +45, +y, ...
    light.shadowMask = 1u << kWallsLayer;
    const auto& outline = light.Outline();
    ASSERT_EQ(outline.size(), 8u);
    EXPECT_NEAR(outline[0].x, 0.98f, 1e-3f);  // stopped by the wall
    EXPECT_NEAR(outline[2].y, 3, 1e-3f);      // up: free
    EXPECT_NEAR(outline[4].x, -3, 1e-3f);     // left: free
    light.shadowMask = 0;
    EXPECT_NEAR(light.Outline()[0].x, 3, 1e-3f);
}
