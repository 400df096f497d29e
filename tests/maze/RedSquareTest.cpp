// The shrinking zone's countdown and steps, and its timer's label.
#include <string>

#include "EngineFixture.h"
#include "maze/RedSquare.h"
#include "maze/RedSquareTimer.h"
#include "platform/physics/BoxCollider2D.h"
#include "player/PlayerFixture.h"

using namespace platform;
using game::RedSquare;
using game::RedSquareTimer;
using testing_support::EngineTest;
using testing_support::MakePlayerCharacter;
using testing_support::TestCharacter;

namespace {

class RedSquareTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneObject& label = SceneObject::Create("Timer");
        text = &label.AddComponent<Text>();
        timer = &label.AddComponent<RedSquareTimer>();
        timer->Text = *text;
        SceneObject& obj = SceneObject::Create("RedSquare");
        obj.transform().SetLocalScale({10, 10, 1});
        zone = &obj.AddComponent<RedSquare>();
        zone->_redSquareTimer = *timer;
    }
    float Scale() const { return zone->transform().localScale().x; }

    Text* text = nullptr;
    RedSquareTimer* timer = nullptr;
    RedSquare* zone = nullptr;
};

}  // namespace

TEST(RedSquareTimer, SetTimeShowsMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* shown;
        int time;
    };
    for (Case c : {Case{59.9f, "00:59", 59}, Case{600, "10:00", 600}, Case{6000, "100:00", 6000},
                   Case{307.4f, "05:07", 307}, Case{1.5f, "00:01", 1}}) {
        SCOPED_TRACE(c.seconds);
        Engine engine;
        SceneObject& label = SceneObject::Create("Timer");
        auto& text = label.AddComponent<Text>();
        auto& timer = label.AddComponent<RedSquareTimer>();
        timer.Text = text;
        timer.SetTime(c.seconds);
        EXPECT_EQ(text.text, c.shown);
        EXPECT_EQ(timer.time, c.time);
        EXPECT_EQ(text.color, Color::White());
    }
}

TEST_F(EngineTest, RedSquareTimer_LabelChangesWithTheWholeSecondsAndTurnsRedAtZero) {
    SceneObject& label = SceneObject::Create("Timer");
    auto& text = label.AddComponent<Text>();
    auto& timer = label.AddComponent<RedSquareTimer>();
    timer.Text = text;
    timer.SetTime(5.9f);
    EXPECT_EQ(text.text, "00:05");
    text.text = "marked";
    timer.SetTime(5.1f);  // same whole seconds: the label is left alone
    EXPECT_EQ(text.text, "marked");
    timer.SetTime(0.4f);
    EXPECT_EQ(text.text, "00:00");
    EXPECT_EQ(timer.time, 0);
    EXPECT_EQ(text.color, (Color{1, 0, 0, 1}));
}

TEST_F(RedSquareTest, RedSquare_CountsDownThenShrinksStepByStep) {
    zone->StartingTime = 1;
    zone->TimePerShrink = {1, 0, 0.5f};
    zone->ShrinkToSize = {{8, 8, 1}, {6, 6, 1}, {2, 2, 1}};
    zone->Setup();
    EXPECT_EQ(text->text, "00:01");  // shown at once
    Step(30);                        // 0.5 s
    EXPECT_EQ(text->text, "00:00");
    EXPECT_EQ(Scale(), 10);
    Step(30);  // the countdown is over: the first step begins
    Step(30);  // half of the first step
    EXPECT_NEAR(Scale(), 9, 0.05);
    EXPECT_EQ(zone->step, 0);
    // The first step ends exactly on its size, the zero-length one jumps to its own at once,
    // and the last one shrinks on from there.
    Step(32);
    EXPECT_EQ(zone->step, 2);
    EXPECT_LE(Scale(), 6);
    EXPECT_GT(Scale(), 5.5);
    Step(40);
    EXPECT_EQ(zone->transform().localScale(), (Vec3{2, 2, 1}));
    EXPECT_EQ(zone->step, -1);
    EXPECT_FALSE(zone->running());
}

TEST_F(RedSquareTest, RedSquare_AJumpPastZeroLeavesTheTimerAtOne) {
    zone->StartingTime = 1.5f;
    zone->TimePerShrink = {};
    zone->Setup();
    EXPECT_EQ(timer->time, 1);
    Time::SetTimeScale(6);  // one frame of a third of a second is two seconds of game time
    Step(1, 1.0 / 3.0);
    Step(3);
    Time::SetTimeScale(1);
    EXPECT_EQ(timer->time, 1);
    EXPECT_EQ(text->text, "00:01");
    EXPECT_FALSE(zone->running());
}

TEST_F(RedSquareTest, RedSquare_NoCountdownAtZeroAndStepsBoundByTheShorterList) {
    zone->StartingTime = 0;
    text->text = "before";
    zone->TimePerShrink = {0, 0, 0};
    zone->ShrinkToSize = {{7, 7, 1}, {3, 3, 1}};
    zone->Setup();
    EXPECT_EQ(text->text, "before");  // SetTime is never called
    Step(3);
    EXPECT_EQ(Scale(), 3);
    EXPECT_FALSE(zone->running());
}

TEST_F(RedSquareTest, RedSquare_ASecondSetupWhileRunningIsIgnored) {
    zone->StartingTime = 2;
    zone->Setup();
    const long first = zone->setupFrame;
    Step(30);
    zone->StartingTime = 100;
    zone->Setup();
    EXPECT_EQ(zone->setupFrame, first);
    Step(45);
    EXPECT_EQ(timer->time, 0);  // still the first countdown of 2 s
}

TEST_F(RedSquareTest, RedSquare_StopsWhileTheTimeScaleIsZero) {
    zone->StartingTime = 1;
    zone->TimePerShrink = {1};
    zone->ShrinkToSize = {{2, 2, 1}};
    zone->Setup();
    Time::SetTimeScale(0);
    Step(120);
    EXPECT_EQ(timer->time, 1);
    Time::SetTimeScale(1);
    Step(90);  // the countdown and half the step
    Time::SetTimeScale(0);
    const float during = Scale();
    EXPECT_LT(during, 10);
    EXPECT_GT(during, 2);
    Step(120);
    EXPECT_EQ(Scale(), during);
    Time::SetTimeScale(1);
}

namespace {

class ZoneTest : public EngineTest {
protected:
    /// A zone over an 8 x 8 maze of 2-unit cells, as the level sets it up.
    RedSquare& MakeZone() {
        SceneObject& obj = SceneObject::Create("RedSquare");
        obj.layer = 13;
        obj.transform().SetLocalScale({16, 16, 1});
        auto& area = obj.AddComponent<BoxCollider2D>();
        area.SetTrigger(true);
        return obj.AddComponent<RedSquare>();
    }
};

}  // namespace

TEST_F(ZoneTest, RedSquare_KillsWhoeverTheShrinkingLeavesOutside) {
    RedSquare& zone = MakeZone();
    zone.StartingTime = 0.5f;
    zone.TimePerShrink = {0.5f, 0.5f, 0.5f};
    zone.ShrinkToSize = {{12, 12, 1}, {8, 8, 1}, {4, 4, 1}};
    TestCharacter edgeBot = MakePlayerCharacter({7.7f, 0}, "Edge Bot");
    edgeBot.object->tag = "Enemy";
    TestCharacter roomBot = MakePlayerCharacter({1.6f, -1.6f}, "Room Bot");
    roomBot.object->tag = "Enemy";
    TestCharacter player = MakePlayerCharacter({-5, 0});
    int playerDeaths = 0;
    player.death->m_OnPlayerDeath.AddListener([&] { ++playerDeaths; });
    player.status->InvulTimerSet(100);
    Step();
    zone.Setup();
    Step(30);  // the countdown: leaving needs shrinking
    EXPECT_EQ(edgeBot.health->Health(), 30);
    while (zone.step == 0) Step();
    EXPECT_EQ(edgeBot.health->Health(), 0);  // just inside the edge, now outside
    EXPECT_EQ(playerDeaths, 0);
    while (zone.running()) Step();
    Step(5);
    EXPECT_EQ(playerDeaths, 1);  // invulnerable, and dead all the same
    EXPECT_EQ(player.health->Health(), 30) << "not through the damage path";
    EXPECT_EQ(roomBot.health->Health(), 30) << "the centre room is inside every step";
}
