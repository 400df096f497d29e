/*
 * Checks what happens when someone walks into the exit. The player's entry ends the round through
 * the win overlay after a second of game time, recording an escape and the round's money, while a
 * bot's entry is only announced by name and starts its fade. Each test loads a scene with the exit
 * at the origin, drops characters on it or moves them there, and watches the list of scene loads
 * and the exit's events.
 */
#include "round/Exit.h"

#include "RoundFixture.h"
#include "bots/Enemy.h"
#include "bots/PlayerEscape.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerHealth.h"
#include "player/PlayerStatus.h"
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
            // Left unset in one case, where the player's entry must then end nothing.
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
    // Name and tag are varied separately: an untagged object called Player ends the round, while
    // one tagged Player but called Hero does not.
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
        // This makes 60 steps since the toucher appeared. The contact begins only after stepping
        // starts, so its second is not over yet; four more steps carry it past.
        Step(58);
        EXPECT_TRUE(loads.empty()) << "still within the second";
        Step(4);
        EXPECT_EQ(loads, k.ends ? std::vector<int>{2} : std::vector<int>{});
        if (k.ends) {
            ASSERT_NE(Holder(), nullptr);
            EXPECT_EQ(Holder()->playerState, InfoHolder::PlayerTypes::Escaped);
            EXPECT_EQ(Holder()->Money, 3);
            // The record outlives the load, so it is removed before the next case builds its own.
            platform::Destroy(Holder()->sceneObject());
            Step();
        }
    }
}

/// A bot as its template wires the escape: status escape event to the fade-out.
SceneObject& MakeBot(const std::string& nickName, Vec2 at) {
    auto& bot = MakeToucher("Bot", "Enemy", at);
    bot.AddComponent<platform::SpriteRenderer>().sprite = "character";
    bot.AddComponent<game::Enemy>().NickName = nickName;
    bot.AddComponent<game::PlayerHealth>();
    auto& status = bot.AddComponent<game::PlayerStatus>();
    auto& escape = bot.AddComponent<game::PlayerEscape>();
    status.OnPlayerEscape.AddListener(escape, [e = &escape] { e->OnEscape(); });
    return bot;
}

TEST_F(ExitTest, ABotIsAnnouncedOnceAndFadesWhileTheRoundGoesOn) {
    UseExitScene(true);
    auto* exit = platform::FindObjectOfType<game::Exit>();
    std::vector<std::string> announced;
    // The name is read inside the listener, so it must already be set when the event is raised.
    exit->m_OnEnemyEscaped.AddListener([&] { announced.push_back(exit->nickName); });
    auto& bot = MakeBot("Zed", {4, 0});
    auto* rb = bot.GetComponent<platform::Rigidbody2D>();
    Step(2);
    EXPECT_TRUE(announced.empty());

    // In, out and in again while it fades: announced and faded once.
    for (float x : {0.f, 4.f, 0.f}) {
        bot.transform().SetPosition({x, 0, 0});
        // Moving the body by hand leaves its velocity alone, so this stops it from drifting off
        // the spot where it was put.
        rb->SetVelocity({0, 0});
        Step(6);
    }
    EXPECT_EQ(announced, std::vector<std::string>{"Zed"});
    EXPECT_EQ(exit->nickName, "Zed");
    EXPECT_TRUE(bot.GetComponent<game::PlayerEscape>()->IsEscaped);
    EXPECT_LT(bot.GetComponent<platform::SpriteRenderer>()->color.a, 1.f) << "fading";

    // A second bot is announced with its own name.
    MakeBot("Ada", {0, 0});
    Step(3);
    EXPECT_EQ(announced, (std::vector<std::string>{"Zed", "Ada"}));
    // Two seconds, twice the delay after which a player's entry would have ended the round.
    Step(120);
    EXPECT_TRUE(loads.empty()) << "the round goes on";
}

TEST_F(ExitTest, TheEscapeWaitsForGameTime) {
    UseExitScene(true);
    MakeToucher("Player", "Player", {0, 0});
    Step(2);
    platform::Time::SetTimeScale(0);
    // The delay began in the two steps before the pause. These 120 frames would cover it twice
    // over if it ran on real time.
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
    // Long enough for the contact and the second that follows, so both the entry and the wait have
    // had their chance to raise the event.
    Step(62);
    EXPECT_EQ(raised, 0);
}

}  // namespace
