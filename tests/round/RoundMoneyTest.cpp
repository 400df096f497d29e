/*
 * Checks the arithmetic of the round's money and its move into the wallet. Changes wrap as
 * unsigned 32-bit numbers and each announces itself once; the player's escape then moves coins
 * over one at a time on game time.
 */
#include "round/RoundMoney.h"

#include "RoundFixture.h"
#include "profile/MoneyManager.h"
#include "round/Exit.h"

namespace {

using namespace round_testing;

class RoundMoneyTest : public RoundTest {};

TEST_F(RoundMoneyTest, ChangesWrapAndEachOneIsAnnounced) {
    struct Case {
        uint32_t start;
        int32_t amount;
        uint32_t after;
    };
    // The fourth case wraps upwards: 0xFFFFFFFF + 2 is 1. The last shows that a change of 0 is
    // announced too.
    for (Case k : {Case{0, 1, 1}, Case{5, -2, 3}, Case{0, -1, 0xFFFFFFFFu}, Case{0xFFFFFFFFu, 2, 1},
                   Case{7, 0, 7}}) {
        SCOPED_TRACE(std::to_string(k.start) + " + " + std::to_string(k.amount));
        auto& rm = MakeRoundMoney(k.start);
        int changes = 0;
        // Added after MakeRoundMoney, which itself calls ChangeMoney for a start above 0 and would
        // spoil the count.
        rm.OnMoneyChanged.AddListener([&] { ++changes; });
        rm.ChangeMoney(k.amount);
        EXPECT_EQ(rm.Money(), k.after);
        EXPECT_EQ(changes, 1);
    }
}

TEST_F(RoundMoneyTest, CoinPickUpAddsOne) {
    auto& rm = MakeRoundMoney(4);
    rm.CoinPickUp();
    EXPECT_EQ(rm.Money(), 5u);
}

TEST_F(RoundMoneyTest, FindsTheExitAndMovesCoinsToTheWalletWhenItsPlayerEventFires) {
    auto& wallet = SceneObject::Create("Data").AddComponent<game::MoneyManager>();
    wallet._money = 10;
    auto& rm = MakeRoundMoney(3);
    // A frame passes with no exit, so the search has to go on until one appears.
    Step();
    auto& exit = SceneObject::Create("Exit").AddComponent<game::Exit>();
    Step(2);  // found, then listening a frame later
    ASSERT_EQ(rm.exit.get(), &exit);
    exit.m_OnPlayerEscaped.Invoke();
    // One coin every 0.2 s of game time (12 frames of 1/60), then one frame more.
    Step(11);
    EXPECT_EQ(wallet.Money(), 10u);
    Step(1);
    EXPECT_EQ(wallet.Money(), 11u);
    EXPECT_EQ(rm.Money(), 2u);
    Step(60);
    EXPECT_EQ(wallet.Money(), 13u);
    EXPECT_EQ(rm.Money(), 0u) << "a coin moved is a coin the outcome no longer counts";
}

}  // namespace
