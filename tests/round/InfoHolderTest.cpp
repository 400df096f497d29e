/*
 * Checks that a round's outcome and money are written into the holder at the moment the round
 * ends, and that they outlive the load of the results scene. The tests build a holder and a
 * RoundMoney, end the round through the overlay or EndRound, then step a frame, because the load
 * waits for the frame's end. The fixture's `loads` records which scenes were built, so a test that
 * plays several rounds must clear it between them.
 */
#include "round/InfoHolder.h"

#include "RoundFixture.h"
#include "round/RoundEnd.h"
#include "round/WinOverlay.h"

namespace {

using namespace round_testing;
using game::InfoHolder;
using Types = InfoHolder::PlayerTypes;

class InfoHolderTest : public RoundTest {};

TEST_F(InfoHolderTest, TheNewestOneWins) {
    auto& first = SceneObject::Create("Info A").AddComponent<InfoHolder>();
    first.Money = 1;
    auto& second = SceneObject::Create("Info B").AddComponent<InfoHolder>();
    second.Money = 2;
    Step();
    ASSERT_EQ(platform::FindObjectsOfType<InfoHolder>().size(), 1u);
    EXPECT_EQ(Holder()->Money, 2);
    SceneObject::Create("Info C").AddComponent<InfoHolder>().Money = 3;
    Step();
    ASSERT_EQ(platform::FindObjectsOfType<InfoHolder>().size(), 1u);
    EXPECT_EQ(Holder()->Money, 3);
}

TEST_F(InfoHolderTest, SaveDataCopiesTheRoundMoneyAsASignedNumber) {
    auto& holder = SceneObject::Create("Info").AddComponent<InfoHolder>();
    auto& rm = MakeRoundMoney(12);
    holder.SaveData();
    EXPECT_EQ(holder.Money, 12);
    rm.ChangeMoney(-13);  // wraps to the largest unsigned value
    holder.SaveData();
    // All 32 bits set, read as a signed number, is -1.
    EXPECT_EQ(holder.Money, -1);
}

TEST_F(InfoHolderTest, EscapeWithTwelveCoinsCarriesEscapedAndTwelveIntoTheResults) {
    UseScenes([this] {
        MakeRoundMoney(12);
        auto& holder = SceneObject::Create("InfoHolder").AddComponent<InfoHolder>();
        SceneObject::Create("WinOverlay").AddComponent<game::WinOverlay>().InfoHolder = holder;
    });
    LoadGame();
    platform::FindObjectOfType<game::WinOverlay>()->EndGame();
    // Written at once, before the load at the frame's end.
    ASSERT_NE(Holder(), nullptr);
    EXPECT_EQ(Holder()->playerState, Types::Escaped);
    EXPECT_EQ(Holder()->Money, 12);
    EXPECT_TRUE(loads.empty());
    Step();
    EXPECT_EQ(loads, std::vector<int>{2});
    ASSERT_NE(Holder(), nullptr) << "the outcome survives the scene change";
    EXPECT_EQ(Holder()->playerState, Types::Escaped);
    EXPECT_EQ(Holder()->Money, 12);
    // The round money went away with scene 1, so the 12 can only be the holder's own copy.
    EXPECT_EQ(platform::FindObjectOfType<game::RoundMoney>(), nullptr);
}

TEST_F(InfoHolderTest, TheFirstEndingOfARoundDecidesTheOutcome) {
    struct Case {
        Types first, second;
    };
    // Both orders run, so an outcome can win only by coming first, not by its kind.
    for (Case k : {Case{Types::Escaped, Types::Died}, Case{Types::Died, Types::Escaped}}) {
        SCOPED_TRACE(game::PlayerTypeName(k.first));
        loads.clear();
        UseScenes([] {
            platform::SceneObject::Create("RoundMoney")
                .AddComponent<game::RoundMoney>()
                .ChangeMoney(4);
            SceneObject::Create("InfoHolder").AddComponent<InfoHolder>();
        });
        LoadGame();
        InfoHolder& holder = *Holder();
        EXPECT_TRUE(game::EndRound(holder, k.first));
        // The round now has 9 coins; the 4 checked below shows that the refused second ending
        // saves nothing.
        platform::FindObjectOfType<game::RoundMoney>()->ChangeMoney(5);
        EXPECT_FALSE(game::EndRound(holder, k.second));
        Step();
        EXPECT_EQ(loads, std::vector<int>{2});
        ASSERT_NE(Holder(), nullptr);
        EXPECT_EQ(Holder()->playerState, k.first);
        EXPECT_EQ(Holder()->Money, 4);
        // The holder survives scene loads, so without this the next case would start with the old
        // one.
        platform::Destroy(Holder()->sceneObject());
        Step();
    }
}

}  // namespace
