#include "round/Exit.h"

#include "RoundFixture.h"
#include "round/WinOverlay.h"

namespace {

using namespace round_testing;
using game::InfoHolder;

class ExitTest : public RoundTest {
protected:
    /// A game scene with an exit at the origin, its WinOverlay set or not.
    void UseExitScene(bool withOverlay) {
        UseScenes([withOverlay] {
            auto& rm = SceneObject::Create("RoundMoney").AddComponent<game::RoundMoney>();
            rm.ChangeMoney(3);
            auto& holder = SceneObject::Create("InfoHolder").AddComponent<InfoHolder>();
            auto& overlay = SceneObject::Create("WinOverlay").AddComponent<game::WinOverlay>();
            overlay.InfoHolder = holder;
            auto& exit = MakeTriggerArea("Exit", {0, 0}, {2, 2}).AddComponent<game::Exit>();
            if (withOverlay) exit.WinOverlay = overlay;
        });
        LoadGame();
    }
};

TEST_F(ExitTest, TheObjectNamedPlayerEndsTheRoundOneSecondLaterWhateverItsTag) {
    struct Case {
        const char* name;
        const char* tag;
        bool overlay;
        bool ends;
    };
    const Case cases[] = {
        {"Player", "Player", true, true},
        {"Player", "Untagged", true, true},
        {"Hero", "Player", true, false},
        {"Player", "Player", false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.name) + "/" + k.tag + (k.overlay ? "" : " without overlay"));
        loads.clear();
        UseExitScene(k.overlay);
        MakeToucher(k.name, k.tag, {0, 0});
        Step(2);  // the contact starts
        Step(58);
        EXPECT_TRUE(loads.empty()) << "still within the second";
        Step(4);
        EXPECT_EQ(loads, k.ends ? std::vector<int>{2} : std::vector<int>{});
        if (k.ends) {
            ASSERT_NE(Holder(), nullptr);
            EXPECT_EQ(Holder()->playerState, InfoHolder::PlayerTypes::Escaped);
            EXPECT_EQ(Holder()->Money, 3);
            platform::Destroy(Holder()->sceneObject());
            Step();
        }
    }
}

TEST_F(ExitTest, TheEscapeWaitsForGameTime) {
    UseExitScene(true);
    MakeToucher("Player", "Player", {0, 0});
    Step(2);
    platform::Time::SetTimeScale(0);
    Step(120);
    EXPECT_TRUE(loads.empty());
    platform::Time::SetTimeScale(1);
    Step(62);
    EXPECT_EQ(loads, std::vector<int>{2});
}

TEST_F(ExitTest, ThePlayersEntryNeverRaisesThePlayerEscapedEvent) {
    UseExitScene(true);
    auto* exit = platform::FindObjectOfType<game::Exit>();
    int raised = 0;
    exit->m_OnPlayerEscaped.AddListener([&] { ++raised; });
    MakeToucher("Player", "Player", {0, 0});
    Step(62);
    EXPECT_EQ(raised, 0);
}

}  // namespace
