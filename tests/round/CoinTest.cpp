/*
 * Checks who may take a coin and that one coin never pays twice. The fixture wires the round's
 * money to a change counter and to a label, so a single touch can be followed from the collision
 * to the total, the event and the text on screen. Touchers are created on top of the coin, and the
 * physics steps then report the contact. Totals are compared with their value before the touch
 * where several cases share one purse.
 */
#include "round/Coin.h"

#include "RoundFixture.h"
#include "platform/ui/Text.h"
#include "round/CoinSpawn.h"
#include "round/RoundMoneyUI.h"

namespace {

using namespace round_testing;

class CoinTest : public RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        roundMoney = &MakeRoundMoney();
        roundMoney->OnMoneyChanged.AddListener([this] { ++changes; });
        auto& labelObject = SceneObject::Create("Round Money Label");
        label = &labelObject.AddComponent<platform::Text>();
        labelObject.AddComponent<game::RoundMoneyUI>();
        spawn = &SceneObject::Create("CoinSpot").AddComponent<game::CoinSpawn>();
    }

    // Returned as a Ref because the coin may destroy itself on contact; alive() can still be asked
    // afterwards, where a plain reference would dangle.
    platform::Ref<SceneObject> MakeCoin(Vec2 at) {
        auto& coin = MakeTriggerArea("Coin", at, {0.3f, 0.3f});
        coin.tag = "Coin";
        coin.AddComponent<game::Coin>().CoinSpawn = *spawn;
        return coin;
    }

    game::RoundMoney* roundMoney = nullptr;
    platform::Text* label = nullptr;
    game::CoinSpawn* spawn = nullptr;
    int changes = 0;
};

TEST_F(CoinTest, WhoTouchesDecidesWhetherTheRoundGainsACoin) {
    struct Case {
        const char* tag;
        bool gone;
        uint32_t money;
    };
    for (Case k : {Case{"Player", true, 1}, Case{"Enemy", true, 0}, Case{"Untagged", false, 0},
                   Case{"Coin", false, 0}}) {
        SCOPED_TRACE(k.tag);
        // The place follows the number of payments: the first coin lies at x = 10, and after the
        // player's payment the rest lie at x = 20, where each case clears up for the next.
        const Vec2 at{10.f * static_cast<float>(changes + 1), 0};
        const uint32_t before = roundMoney->Money();
        const int changesBefore = changes;
        auto coin = MakeCoin(at);
        auto& toucher = MakeToucher("Toucher", k.tag, at);
        Step(3);
        EXPECT_EQ(coin.alive(), !k.gone);
        // The subtraction is unsigned, so a loss of money would wrap to a huge number and fail as
        // well.
        EXPECT_EQ(roundMoney->Money() - before, k.money);
        EXPECT_EQ(changes - changesBefore, static_cast<int>(k.money)) << "one change per coin";
        EXPECT_EQ(label->text, std::to_string(roundMoney->Money()));
        platform::Destroy(toucher);
        if (coin.alive()) platform::Destroy(*coin);
        Step();
    }
}

TEST_F(CoinTest, APlayerAndABotTouchingInOneStepPayAtMostOnce) {
    // Both orders: the pair the physics reports first takes the coin.
    for (bool playerFirst : {true, false}) {
        SCOPED_TRACE(playerFirst ? "player created first" : "bot created first");
        const Vec2 at{playerFirst ? 0.f : 20.f, 5};
        const uint32_t before = roundMoney->Money();
        auto coin = MakeCoin(at);
        auto& a = MakeToucher(playerFirst ? "Player" : "Bot", playerFirst ? "Player" : "Enemy", at);
        auto& b = MakeToucher(playerFirst ? "Bot" : "Player", playerFirst ? "Enemy" : "Player", at);
        Step(3);
        EXPECT_FALSE(coin.alive());
        // Either result is right: 1 if the player's contact is handled first, 0 if the bot's is.
        EXPECT_LE(roundMoney->Money() - before, 1u);
        platform::Destroy(a);
        platform::Destroy(b);
        Step();
    }
}

TEST_F(CoinTest, TwoPlayerCollidersOnOneCoinPayOnce) {
    auto coin = MakeCoin({0, 0});
    auto& player = MakeToucher("Player", "Player", {0, 0});
    // A second collider on the same character, as a template with a sensor ring might have.
    player.AddComponent<platform::CircleCollider2D>().SetRadius(0.4f);
    Step(3);
    EXPECT_FALSE(coin.alive());
    EXPECT_EQ(roundMoney->Money(), 1u);
    // The event count catches a second payment attempt that the total alone might not show.
    EXPECT_EQ(changes, 1);
}

}  // namespace
