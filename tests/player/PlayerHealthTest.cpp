#include "player/PlayerHealth.h"

#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "platform/haptics/Haptics.h"

namespace {

using namespace testing_support;

class PlayerHealthTest : public EngineTest {
protected:
    game::PlayerHealth& MakeHealth(int maxHealth) {
        // Through a template: MaxHealth is set before creation, as in the game.
        auto& o = platform::Instantiate(platform::Template("Character", [maxHealth](auto& root) {
            root.template AddComponent<game::PlayerHealth>().MaxHealth = maxHealth;
        }));
        auto& h = *o.GetComponent<game::PlayerHealth>();
        EXPECT_EQ(h.Health(), maxHealth);
        h.OnHealthChanged.AddListener(
            o, [this, &h] { events.push_back("changed " + std::to_string(h.Health())); });
        h.OnDeath.AddListener(o, [this] { events.push_back("death"); });
        return h;
    }
    std::vector<std::string> events;
};

TEST_F(PlayerHealthTest, LethalHitLeavesZeroThenTellsChangeThenDeathThenDisables) {
    auto& h = MakeHealth(30);
    h.Damage(1000);
    EXPECT_EQ(h.Health(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"changed 0", "death"}));
    EXPECT_FALSE(h.enabled());
}

TEST_F(PlayerHealthTest, ThirdOfThreeHitsKills) {
    auto& h = MakeHealth(30);
    h.Damage(10);
    h.Damage(10);
    EXPECT_EQ(events, (std::vector<std::string>{"changed 20", "changed 10"}));
    EXPECT_TRUE(h.enabled());
    h.Damage(10);
    EXPECT_EQ(events.back(), "death");
    EXPECT_EQ(h.Health(), 0);
}

TEST_F(PlayerHealthTest, DisabledHealthAtZeroStillTellsBothEvents) {
    auto& h = MakeHealth(30);
    h.Damage(30);
    events.clear();
    h.Damage(1);
    EXPECT_EQ(events, (std::vector<std::string>{"changed 0", "death"}));
}

TEST_F(PlayerHealthTest, ReviveRefillsWithoutEvents) {
    auto& h = MakeHealth(25);
    h.Damage(1000);
    events.clear();
    h.Revive();
    EXPECT_EQ(h.Health(), 25);
    EXPECT_TRUE(events.empty());
}

}  // namespace

TEST_F(PlayerHealthTest, OnlyThePlayersSurvivedHitsBuzz) {
    platform::Haptics::Reset();
    auto& bot = MakeHealth(30);
    bot.sceneObject().tag = "Enemy";
    bot.Damage(10);
    EXPECT_EQ(platform::Haptics::requests(), 0) << "a bot's hurt is not felt";
    auto& player = MakeHealth(30);
    player.sceneObject().tag = "Player";
    player.Damage(10);
    EXPECT_EQ(platform::Haptics::requests(), 1);
    player.Damage(0);
    EXPECT_EQ(platform::Haptics::requests(), 1) << "no hurt, no buzz";
    platform::Haptics::SetEnabled(false);
    player.Damage(5);
    EXPECT_EQ(platform::Haptics::requests(), 1) << "vibration switched off";
    platform::Haptics::Reset();
}
