// The tutorial's lessons on their real-time timelines, its exit and its finish.
#include <gtest/gtest.h>

#include "platform/physics/PhysicsScene.h"
#include "profile/MoneyManager.h"
#include "profile/ProfileFixture.h"
#include "round/RoundMoney.h"
#include "scenes/TutorialExit.h"
#include "scenes/TutorialFinish.h"
#include "scenes/TutorialTriggers.h"

namespace {

using namespace game;
using platform::SceneObject;
using platform::Time;
using platform::Vec2;
using testing_support::MakeCharacter;
using testing_support::MakeZone;

constexpr double kFrame = 0.05;  // 20 frames a real second: timelines land on whole frames

// Starts switched off, so a test can see when a lesson shows the object, and a component added to
// it can get its fields before it starts.
SceneObject& Hidden(const std::string& name) {
    auto& o = SceneObject::Create(name);
    o.SetActive(false);
    return o;
}

class TutorialTest : public testing_support::ProfileTest {
protected:
    /// Steps real seconds; the time scale decides how much game time they are.
    void Seconds(double s) { Step(static_cast<int>(s / kFrame + 0.5), kFrame); }

    /// A body tagged `tag` that walks into the lesson area at the origin from the left.
    platform::Rigidbody2D& Walker(const std::string& tag, Vec2 from = {-3, 0}) {
        auto& rb = MakeCharacter(tag + " walker", from);
        rb.sceneObject().tag = tag;
        // Stands still, so that only WalkIn and WalkOut move it.
        rb.SetVelocity({0, 0});
        return rb;
    }
    // Puts the body straight onto the origin, where the tests place their areas, then steps two
    // frames so the touch is noticed. Those 0.1 s can already count towards a lesson's timeline.
    void WalkIn(platform::Rigidbody2D& rb) {
        rb.sceneObject().transform().SetPosition({0, 0, 0});
        Step(2, kFrame);
    }
    // Back to the left of the area, so that a later WalkIn is a new entry.
    void WalkOut(platform::Rigidbody2D& rb) {
        rb.sceneObject().transform().SetPosition({-3, 0, 0});
        Step(2, kFrame);
    }
};

TEST_F(TutorialTest, StartLessonShowsItsTextsOnTheirRealSecondsWithTimeStopped) {
    auto &t1 = Hidden("t1"), &t2 = Hidden("t2"), &t3 = Hidden("t3"), &stick = Hidden("stick");
    auto& o = Hidden("Start");
    auto& lesson = o.AddComponent<StartTutorialTrigger>();
    lesson._text1 = &t1;
    lesson._text2 = &t2;
    lesson._text3 = &t3;
    lesson._joystick = &stick;
    o.SetActive(true);
    EXPECT_TRUE(t1.activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    // The checks sit 0.1 s on either side of the first change at 3 s. The later ones come at 6.1 s
    // and 9.1 s, just after the changes at 6 and 9.
    Seconds(2.9);
    EXPECT_TRUE(t1.activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(t1.activeSelf());
    EXPECT_TRUE(t2.activeSelf());
    Seconds(3);
    EXPECT_TRUE(t3.activeSelf());
    EXPECT_TRUE(stick.activeSelf());
    EXPECT_EQ(Time::timeScale(), 0) << "still reading at 6 s";
    Seconds(3);
    EXPECT_FALSE(t3.activeSelf());
    EXPECT_TRUE(stick.activeSelf()) << "the joystick stays";
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(TutorialTest, OnlyThePlayerSpringsALessonAndOnlyOnce) {
    auto &t1 = Hidden("t1"), &t2 = Hidden("t2"), &w1 = Hidden("w1"), &w2 = Hidden("w2");
    auto& area = MakeZone("Lesson", {0, 0}, {1, 1}, 0);
    auto& lesson = area.sceneObject().AddComponent<SecondTutorialTrigger>();
    lesson._text1 = &t1;
    lesson._text2 = &t2;
    lesson._wall1 = &w1;
    lesson._wall2 = &w2;

    // The bot goes first: if it could start the lesson, the text, the stopped time and the single
    // use would all show up before the player arrives.
    auto& bot = Walker("Enemy");
    WalkIn(bot);
    EXPECT_FALSE(t1.activeSelf()) << "a bot starts nothing";
    EXPECT_EQ(Time::timeScale(), 1);
    WalkOut(bot);

    // Starts higher up, clear of the bot waiting at (-3, 0).
    auto& player = Walker("Player", {-3, 2});
    WalkIn(player);
    EXPECT_TRUE(t1.activeSelf());
    EXPECT_TRUE(w1.activeSelf());
    EXPECT_TRUE(w2.activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    // With the frames of WalkIn, this looks just after 5 s, and the next step just after 8 s.
    Seconds(5);
    EXPECT_TRUE(t2.activeSelf());
    Seconds(3);
    EXPECT_FALSE(t2.activeSelf());
    EXPECT_FALSE(w2.activeSelf()) << "the second wall opens at 8 s";
    EXPECT_TRUE(w1.activeSelf()) << "the first stays";
    EXPECT_EQ(Time::timeScale(), 1);

    WalkOut(player);
    WalkIn(player);
    // The area is still there and the player enters it anew, so only the lesson's own memory of
    // having run keeps the text off.
    EXPECT_FALSE(t1.activeSelf()) << "a second visit starts nothing";
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(TutorialTest, CoinLessonOpensItsWallAtSevenCoinsOrMore) {
    // 7 meets the goal exactly and 8 jumps over it; a lesson that waited for exactly 7 would never
    // open the wall in the second case.
    for (int jumpTo : {7, 8}) {
        SCOPED_TRACE(jumpTo);
        auto &t1 = Hidden("t1"), &t2 = Hidden("t2"), &t3 = Hidden("t3");
        auto &money = Hidden("money"), &w1 = Hidden("w1"), &w2 = Hidden("w2");
        auto& round = SceneObject::Create("Round").AddComponent<RoundMoney>();
        auto& area = MakeZone("Coins lesson", {0, 0}, {1, 1}, 0);
        auto& lesson = area.sceneObject().AddComponent<FirstTutorialTrigger>();
        lesson._text1 = &t1;
        lesson._text2 = &t2;
        lesson._text3 = &t3;
        lesson._moneyUI = &money;
        lesson._blockWall1 = &w1;
        lesson._blockWall2 = &w2;
        auto& player = Walker("Player");
        WalkIn(player);
        EXPECT_TRUE(money.activeSelf());
        // The opening texts are over by 8 real seconds. From then on the lesson waits for coins,
        // not for a time.
        Seconds(8);
        EXPECT_EQ(Time::timeScale(), 1) << "play resumes to collect";
        round.ChangeMoney(6);
        Seconds(1);
        EXPECT_TRUE(w2.activeSelf()) << "fenced in below 7";
        round.ChangeMoney(jumpTo - 6);  // 8: two coins in one frame
        // One frame is enough for the lesson to notice the total, show its last text and stop time
        // again.
        Step(1, kFrame);
        EXPECT_TRUE(t3.activeSelf());
        EXPECT_EQ(Time::timeScale(), 0);
        // The last text stays for 3 real seconds; then the second wall opens and the first stays
        // shut.
        Seconds(3);
        EXPECT_FALSE(w2.activeSelf());
        EXPECT_TRUE(w1.activeSelf());
        EXPECT_FALSE(t3.activeSelf());
        EXPECT_EQ(Time::timeScale(), 1);
        // The lesson is given no RoundMoney and has to find one, so the old one must be gone
        // before the next pass. Its player must leave too, or it would already stand in the new
        // area.
        for (SceneObject* o : {&t1, &t2, &t3, &money, &w1, &w2, &round.sceneObject(),
                               &area.sceneObject(), &player.sceneObject()})
            platform::Destroy(*o);
        Step();
    }
}

TEST_F(TutorialTest, ThirdLessonBringsTheBotAndTheAbilityOnTime) {
    std::vector<SceneObject*> shown;
    auto &t1 = Hidden("t1"), &t2 = Hidden("t2"), &t3 = Hidden("t3"), &t4 = Hidden("t4");
    auto &w1 = Hidden("w1"), &w2 = Hidden("w2"), &bot = Hidden("bot"), &ability = Hidden("ability");
    auto& area = MakeZone("Bot lesson", {0, 0}, {1, 1}, 0);
    auto& lesson = area.sceneObject().AddComponent<ThirdTutorialTrigger>();
    lesson._text1 = &t1;
    lesson._text2 = &t2;
    lesson._text3 = &t3;
    lesson._text4 = &t4;
    lesson._wall1 = &w1;
    lesson._wall2 = &w2;
    lesson._enemy = &bot;
    lesson._ability = &ability;
    WalkIn(Walker("Player"));
    // Texts change at 3, 8 and 11 s and play resumes at 14; each check comes just after its
    // change.
    Seconds(3);
    EXPECT_TRUE(t2.activeSelf());
    Seconds(5);
    EXPECT_TRUE(t3.activeSelf());
    EXPECT_TRUE(bot.activeSelf());
    Seconds(3);
    EXPECT_TRUE(t4.activeSelf());
    EXPECT_TRUE(ability.activeSelf());
    // The bot has been switched on since 8 s, but scaled time still stands, so the player can read
    // on.
    EXPECT_EQ(Time::timeScale(), 0);
    Seconds(3);
    EXPECT_FALSE(t4.activeSelf());
    EXPECT_FALSE(w2.activeSelf());
    EXPECT_EQ(Time::timeScale(), 1) << "play resumes at 14 s";
}

TEST_F(TutorialTest, ExitTellsABotFromThePlayer) {
    auto& area = MakeZone("Exit", {0, 0}, {1, 1}, 0);
    auto& exit = area.sceneObject().AddComponent<TutorialExit>();
    int bots = 0, players = 0;
    exit.OnEnemyEscaped.AddListener(exit, [&] { ++bots; });
    exit.OnPlayerEscaped.AddListener(exit, [&] { ++players; });
    WalkIn(Walker("Enemy"));
    EXPECT_EQ(std::make_pair(bots, players), std::make_pair(1, 0));
    // The bot still stands in the exit and isn't counted again: a body counts when it enters, not
    // for each frame it stays.
    WalkIn(Walker("Player", {-3, 3}));
    EXPECT_EQ(std::make_pair(bots, players), std::make_pair(1, 1));
    // Neither count moves, so the exit has to check for the player's tag and can't take whatever
    // isn't a bot for the player.
    WalkIn(Walker("Untagged", {-3, -3}));
    EXPECT_EQ(std::make_pair(bots, players), std::make_pair(1, 1));
}

TEST_F(TutorialTest, FinishSavesTheWalletsMoneyAndLoadsTheMenuThreeRealSecondsLater) {
    // The test starts in scene 1, so this stays 0 until the finish loads the menu.
    int menus = 0;
    platform::SceneManager::SetBuildList({{"Menu", [&] { ++menus; }}, {"Tutorial", [] {}}});
    platform::SceneManager::LoadSceneImmediately(1);
    SceneObject& profile = testing_support::BuildProfileScene();
    Step();
    // Goes to the wallet alone; the 40 reaches the save only if the finish takes the wallet's sum
    // when it saves.
    profile.GetComponent<MoneyManager>()->AddMoney(40);
    // With scaled time stopped, only a wait in real time can ever reach the menu.
    Time::SetTimeScale(0);
    auto& o = Hidden("Finish");
    o.AddComponent<TutorialFinish>();
    o.SetActive(true);
    Seconds(2.9);
    EXPECT_EQ(menus, 0);
    // 3.1 s in all, which passes the 3 s wait and leaves a frame for the load itself.
    Seconds(0.2);
    EXPECT_EQ(menus, 1);
    auto saved = testing_support::ReadSave(dir.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Money, 40u) << "the wallet's money, not the profile's stale copy";
}

}  // namespace
