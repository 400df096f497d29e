#include "player/PlayerAbility.h"

#include "PlayerFixture.h"
#include "player/PlayerDash.h"

namespace {

using namespace testing_support;

constexpr double kFrame = 1.0 / 30.0;

class PlayerAbilityTest : public EngineTest {};

TEST_F(PlayerAbilityTest, FiresOncePerCooldown) {
    auto& o = platform::SceneObject::Create("Bot");
    auto& ability = o.AddComponent<game::PlayerAbility>();
    ability.abilityCooldown = 2;
    int fired = 0;
    ability.OnButtonClicked.AddListener(o, [&] { ++fired; });
    ability.UseAbility();
    ability.UseAbility();  // a second press in the same frame
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(ability.AbilityAvailable());
    Step(59, kFrame);
    ability.UseAbility();  // still cooling down
    EXPECT_EQ(fired, 1);
    Step(2, kFrame);
    EXPECT_TRUE(ability.AbilityAvailable());
    ability.UseAbility();
    EXPECT_EQ(fired, 2);
}

TEST_F(PlayerAbilityTest, HasAbilityIsNotConsulted) {
    auto& o = platform::SceneObject::Create("Character");
    auto& ability = o.AddComponent<game::PlayerAbility>();
    ability.hasAbility = false;
    int fired = 0;
    ability.OnButtonClicked.AddListener(o, [&] { ++fired; });
    ability.UseAbility();
    EXPECT_EQ(fired, 1);
}

TEST_F(PlayerAbilityTest, SwitchedOffMidCooldownComesBackAvailable) {
    auto& o = platform::SceneObject::Create("Character");
    auto& ability = o.AddComponent<game::PlayerAbility>();
    ability.UseAbility();
    Step(30, kFrame);
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_TRUE(ability.AbilityAvailable());
    int fired = 0;
    ability.OnButtonClicked.AddListener(o, [&] { ++fired; });
    ability.UseAbility();
    EXPECT_EQ(fired, 1);
}

TEST_F(PlayerAbilityTest, SwitchedOffCharacterDoesNotUseItsAbility) {
    auto& o = platform::SceneObject::Create("Character");
    auto& ability = o.AddComponent<game::PlayerAbility>();
    int fired = 0;
    ability.OnButtonClicked.AddListener(o, [&] { ++fired; });
    o.SetActive(false);
    ability.UseAbility();  // no cooldown could run to give it back
    o.SetActive(true);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(ability.AbilityAvailable());
}

TEST_F(PlayerAbilityTest, DashAddsAnImpulseAlongTheFacing) {
    struct Case {
        float rotationZ;
        platform::Vec2 velocity;
    };
    for (Case k : {Case{0, {0, 2}}, Case{-90, {2, 0}}, Case{180, {0, -2}}}) {
        SCOPED_TRACE(k.rotationZ);
        auto& o = platform::SceneObject::Create("Dasher");
        o.transform().SetRotationZ(k.rotationZ);
        auto& rb = o.AddComponent<platform::Rigidbody2D>();
        rb.SetMass(1);
        rb.SetFreezeRotation(true);
        auto& dash = o.AddComponent<game::PlayerDash>();
        int effects = 0;
        dash.m_OnDash.AddListener(o, [&] { ++effects; });
        dash.Dash();
        EXPECT_EQ(effects, 1);
        Step(1, 0.02);  // one physics step
        EXPECT_NEAR(rb.velocity().x, k.velocity.x, 1e-4);
        EXPECT_NEAR(rb.velocity().y, k.velocity.y, 1e-4);
        platform::Destroy(o);
        Step();
    }
}

}  // namespace
