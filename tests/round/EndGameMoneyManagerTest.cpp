/*
 * Checks how the results screen pays out a finished round and how it shows the payment. An outcome
 * record and a wallet, both made to survive scene loads, are set up first; then Run calls Setup
 * and steps frame by frame until the menu loads, collecting every change of the three labels with
 * its time. The wallet is paid at the start, while the labels take seconds to count, so the two
 * are checked separately. An outcome must pay only once, even when its screen is opened again.
 */
#include "round/EndGameMoneyManager.h"

#include "RoundFixture.h"
#include "platform/ui/Text.h"
#include "profile/MoneyManager.h"

namespace {

using namespace round_testing;
using game::InfoHolder;
using Types = InfoHolder::PlayerTypes;

/// What the three labels read, and when (seconds of game time since the screen opened).
struct Shown {
    double at;
    std::string collected, saved, character;
};

class EndGameMoneyManagerTest : public RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        // The menu load needs no content here, so the builder makes nothing.
        UseScenes([] {});
        wallet = &SceneObject::Create("Data").AddComponent<game::MoneyManager>();
        wallet->_money = 100;
        platform::SurviveSceneLoads(wallet->sceneObject());  // as the profile object does
        wallet->OnMoneyChanged.AddListener([this] {
            // The frame number is kept with the amount so that two payments can be shown to fall
            // in the same step.
            walletSteps.push_back({platform::Time::frameCount(), wallet->Money()});
        });
    }

    void Outcome(Types state, int32_t money) {
        auto& holder = SceneObject::Create("InfoHolder").AddComponent<InfoHolder>();
        holder.playerState = state;
        holder.Money = money;
        platform::SurviveSceneLoads(holder.sceneObject());  // as the round's ending does
    }

    /// A results screen's manager with its three labels; `saved` starts with the scene's text.
    game::EndGameMoneyManager& MakeManager() {
        auto& m =
            SceneObject::Create("EndGameMoneyManager").AddComponent<game::EndGameMoneyManager>();
        m.collected = SceneObject::Create("collected").AddComponent<platform::Text>();
        m.saved = SceneObject::Create("saved").AddComponent<platform::Text>();
        m.saved->text = "-";
        m.character = SceneObject::Create("character").AddComponent<platform::Text>();
        return m;
    }

    /// Runs the screen until the menu loads (or 12 s), noting every change of the labels.
    std::vector<Shown> Run(game::EndGameMoneyManager& m, int32_t bonus) {
        const double start = platform::Time::time();
        std::vector<Shown> seen;
        auto note = [&] {
            Shown now{platform::Time::time() - start, m.collected->text, m.saved->text,
                      m.character->text};
            // Adds an entry only when a label differs from the last one, so hundreds of frames
            // shrink to the moments that matter.
            if (seen.empty() || now.collected != seen.back().collected ||
                now.saved != seen.back().saved || now.character != seen.back().character)
                seen.push_back(now);
        };
        m.Setup(bonus);
        // Taken before any step, so the first entry shows what Setup itself wrote, at time 0.
        note();
        // The limit of 720 frames is 12 s, which keeps a screen that never leaves from hanging the
        // test.
        for (int frame = 0; frame < 12 * 60 && loads.empty(); ++frame) {
            Step();
            // Once the menu has loaded the labels may be gone with their scene, so they are not
            // read again.
            if (loads.empty()) note();
        }
        menuAt = platform::Time::time() - start;
        return seen;
    }

    static std::vector<std::string> Collected(const std::vector<Shown>& seen) {
        std::vector<std::string> out;
        // Entries where only another label changed repeat the same text and are merged. Only
        // neighbours are merged, so a run such as 0, 3, 2, 1, 0 keeps both zeros.
        for (auto& s : seen)
            if (out.empty() || out.back() != s.collected) out.push_back(s.collected);
        return out;
    }

    game::MoneyManager* wallet = nullptr;
    std::vector<std::pair<long, uint32_t>> walletSteps;  // (frame, money after)
    double menuAt = 0;
};

TEST_F(EndGameMoneyManagerTest, AnEscapeBanksCoinsAndBonusAtOnceThenCountsThemOut) {
    Outcome(Types::Escaped, 10);
    auto& m = MakeManager();
    auto seen = Run(m, 3);

    ASSERT_EQ(walletSteps.size(), 2u);
    EXPECT_EQ(walletSteps[0].second, 103u) << "the bonus first";
    EXPECT_EQ(walletSteps[1].second, 113u) << "then the coins";
    EXPECT_EQ(walletSteps[0].first, walletSteps[1].first) << "in the same step";

    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0].character, "+3");
    EXPECT_EQ(seen[0].collected, "10");
    EXPECT_EQ(seen[0].saved, "-");
    EXPECT_NEAR(seen[1].at, 1.0, 1e-6);
    EXPECT_EQ(seen[1].character, "+0");
    EXPECT_EQ(seen[1].collected, "13") << "the bonus joins the collected money";
    const std::vector<std::string> down{"10", "13", "12", "11", "10", "9", "8", "7",
                                        "6",  "5",  "4",  "3",  "2",  "1", "0"};
    EXPECT_EQ(Collected(seen), down);
    // 13 steps of 5/13 s after the first second; saved runs 1 ... 13 alongside.
    for (size_t k = 2; k < seen.size(); ++k) {
        const int i = static_cast<int>(k) - 1;
        EXPECT_EQ(seen[k].saved, std::to_string(i));
        EXPECT_NEAR(seen[k].at, 1.0 + 5.0 * i / 13, 1.0 / 60 + 1e-6) << "step " << i;
    }
    EXPECT_EQ(seen.back().collected, "0");
    EXPECT_EQ(seen.back().saved, "13");
    EXPECT_NEAR(menuAt, 7.0, 1.0 / 60 + 1e-6) << "the menu a second after the count";
    EXPECT_EQ(loads, std::vector<int>{0});
    ASSERT_NE(Holder(), nullptr);
    // The record ends up holding coins and bonus together, 10 + 3.
    EXPECT_EQ(Holder()->Money, 13);
}

TEST_F(EndGameMoneyManagerTest, OutcomesPayAndCountAsTheyShould) {
    struct Case {
        const char* name;
        bool withHolder;
        Types state;
        int32_t coins;
        uint32_t walletGain;
        std::vector<std::string> collected;
        std::string lastSaved;
        double menuAt;
    };
    // The count takes five seconds whatever the amount, so the menu comes at 1 + 5 + 1 = 7 s for 3
    // coins as for 10. With nothing to count that part drops out, leaving 2 s.
    const Case cases[] = {
        {"death with 10",
         true,
         Types::Died,
         10,
         0,
         {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"},
         "-",
         7},
        {"death with 0", true, Types::Died, 0, 0, {"0"}, "-", 2},
        {"escape with 0", true, Types::Escaped, 0, 3, {"0", "3", "2", "1", "0"}, "3", 7},
        {"no outcome carried in", false, Types::Died, 0, 0, {"0"}, "-", 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Run stops as soon as a load is listed, so an entry left from the previous case would end
        // it before its first frame.
        loads.clear();
        walletSteps.clear();
        // The wallet lives through all the cases, so each gain is measured from here.
        const uint32_t before = wallet->Money();
        if (k.withHolder) Outcome(k.state, k.coins);
        auto& m = MakeManager();
        platform::Ref<game::EndGameMoneyManager> manager = &m;  // the menu load may take it
        auto seen = Run(m, 3);
        EXPECT_EQ(wallet->Money() - before, k.walletGain);
        EXPECT_EQ(Collected(seen), k.collected);
        EXPECT_EQ(seen.back().saved, k.lastSaved);
        // The case without a record is marked Died too, so it is also held to showing no bonus.
        if (k.state == Types::Died) {
            for (auto& s : seen) EXPECT_EQ(s.character, "+0") << "no bonus after a death";
        }
        EXPECT_NEAR(menuAt, k.menuAt, 1.0 / 60 + 1e-6);
        EXPECT_EQ(loads, std::vector<int>{0});
        if (Holder()) platform::Destroy(Holder()->sceneObject());
        if (manager) platform::Destroy(manager->sceneObject());
        Step();
    }
}

TEST_F(EndGameMoneyManagerTest, AnOutcomeIsPaidOnce) {
    Outcome(Types::Escaped, 10);
    Run(MakeManager(), 3);
    EXPECT_EQ(wallet->Money(), 113u);
    // The same outcome shown again (the results screen reloaded) banks nothing more.
    loads.clear();
    auto* holder = Holder();
    ASSERT_NE(holder, nullptr);
    // The first showing changed the amount in the record. Putting the 10 coins back makes it look
    // payable again, yet the wallet must stay at 100 + 3 + 10.
    holder->Money = 10;
    Run(MakeManager(), 3);
    EXPECT_EQ(wallet->Money(), 113u);
}

}  // namespace
