/*
 * Runs a bonus box through a table of touches and checks whether it vanishes and whether the
 * round's money stays put. Each case sets the purse first, then places a new box and one toucher
 * on the same spot and steps the physics until contact. Cases sit 10 apart along x and clear their
 * objects away, so only the round's money carries over.
 */
#include "round/BonusBox.h"

#include "RoundFixture.h"
#include "bots/Enemy.h"

namespace {

using namespace round_testing;

class BonusBoxTest : public RoundTest {};

TEST_F(BonusBoxTest, VanishesForATouchWithAtLeastItsCostAndChargesNothing) {
    struct Case {
        const char* tag;
        int cost;
        int32_t money;  // the round's money for the player, the bot's own for a bot
        bool vanishes;
    };
    const Case cases[] = {
        {"Player", 15, 14, false}, {"Player", 15, 15, true},   {"Player", -1, 0, true},
        {"Enemy", 15, 14, false},  {"Enemy", 15, 15, true},    {"Enemy", -1, 0, true},
        {"Enemy", 0, -1, false},   {"Untagged", -1, 0, false},
    };
    auto& rm = MakeRoundMoney();
    float x = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.tag) + " holding " + std::to_string(k.money) + ", cost " +
                     std::to_string(k.cost));
        // ChangeMoney takes a difference, so what the previous case left is subtracted: going from
        // 14 to 15 adds 1. For a bot the round is brought to 0, so only its own money can meet the
        // cost.
        rm.ChangeMoney(static_cast<int32_t>(k.tag == std::string("Player") ? k.money : 0) -
                       static_cast<int32_t>(rm.Money()));
        const uint32_t before = rm.Money();
        x += 10;
        auto& boxObject = MakeTriggerArea("BonusBox", {x, 0});
        boxObject.AddComponent<game::BonusBox>().Cost = k.cost;
        platform::Ref<SceneObject> box = boxObject;
        auto& toucher = MakeToucher("Toucher", k.tag, {x, 0});
        toucher.AddComponent<game::Enemy>().AddMoney(k.tag == std::string("Enemy") ? k.money : 0);
        Step(3);
        EXPECT_EQ(!box.alive(), k.vanishes);
        EXPECT_EQ(rm.Money(), before) << "a box charges nothing";
        platform::Destroy(toucher);
        if (box.alive()) platform::Destroy(*box);
        Step();
    }
}

}  // namespace
