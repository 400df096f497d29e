/*
 * Checks the timed effects on a character, which are freeze, hypnosis and invulnerability, and its
 * escape event. On a player the first two act on the controls, on a bot they act on the path agent
 * handed to the status. A test starts an effect with a call, lets game time pass through Seconds
 * or SecondsUntil and then looks at what the end of the effect put back. Renewed, refused and
 * interrupted effects are covered too.
 */
#include "player/PlayerStatus.h"

#include "PlayerFixture.h"
#include "platform/pathfinding/AIPath.h"

namespace {

using namespace testing_support;
using platform::pathfinding::AIPath;

constexpr double kFrame = 1.0 / 30.0;

class PlayerStatusTest : public EngineTest {
protected:
    // Adds a half to round to the nearest frame: 4.9 s gives 147 frames, where plain truncation
    // could lose one to floating-point error.
    void Seconds(double s) { Step(static_cast<int>(s / kFrame + 0.5), kFrame); }
    /// Frames until `done` holds, in seconds.
    double SecondsUntil(const std::function<bool()>& done) {
        int frames = 0;
        // The limit, over 3000 seconds, turns an effect that never ends into a failed comparison
        // instead of an endless loop.
        while (!done() && frames < 100000) {
            Step(1, kFrame);
            ++frames;
        }
        return frames * kFrame;
    }
};

// The amount is a factor: 10 * 0.3 = 3. Applying it a second time would give 0.9.
TEST_F(PlayerStatusTest, FreezeScalesForceAndRenewsOnlyItsTime) {
    TestCharacter c = MakePlayerCharacter();
    c.controls->ForceApplied = 10;
    c.status->Freeze(10, 0.3f);
    EXPECT_TRUE(c.status->Frozen());
    EXPECT_NEAR(c.controls->ForceApplied, 3, 1e-4);
    Seconds(2);
    c.status->Freeze(5, 0.3f);  // renews the time, no second slowdown
    // About 8 seconds were left, so the new time replaces the old one even when it is shorter.
    EXPECT_NEAR(c.status->FreezeTime, 5, 1e-4);
    EXPECT_NEAR(c.controls->ForceApplied, 3, 1e-4);
    // The two waits stop 0.1 s before and 0.1 s after the renewed end at 5 seconds.
    Seconds(4.9);
    EXPECT_TRUE(c.status->Frozen());
    Seconds(0.2);
    EXPECT_FALSE(c.status->Frozen());
    EXPECT_NEAR(c.controls->ForceApplied, 10, 1e-4);
}

// The end of a freeze divides the current speed by the amount and does not restore a remembered
// one: 4 / 0.5 = 8, although the bot started with 2.
TEST_F(PlayerStatusTest, FreezeOfABotDividesBackWhateverSpeedIsThere) {
    auto& bot = platform::SceneObject::Create("Bot");
    bot.AddComponent<platform::Rigidbody2D>();
    auto& agent = bot.AddComponent<AIPath>();
    agent.maxSpeed = 2;
    auto& status = bot.AddComponent<game::PlayerStatus>();
    status.agent = agent;
    status.Freeze(1, 0.5f);
    EXPECT_NEAR(agent.maxSpeed, 1, 1e-5);
    agent.maxSpeed = 4;  // something else changes the speed during the freeze
    Seconds(1.1);
    EXPECT_FALSE(status.Frozen());
    EXPECT_NEAR(agent.maxSpeed, 8, 1e-5);
}

// A time of zero or less has no end to wait for, and an amount of 0 could not be divided back.
// Such a call is refused as a whole, so the force stays at 10 throughout.
TEST_F(PlayerStatusTest, FreezeThatCannotEndLeavesNothingChanged) {
    struct Case {
        float time, amount;
        bool frozenAfter;
    };
    for (Case k :
         {Case{0, 0.3f, false}, Case{-1, 0.3f, false}, Case{5, 0, false}, Case{5, -0.5f, false}}) {
        SCOPED_TRACE(testing::Message() << "time " << k.time << " amount " << k.amount);
        TestCharacter c = MakePlayerCharacter();
        c.controls->ForceApplied = 10;
        c.status->Freeze(k.time, k.amount);
        EXPECT_EQ(c.status->Frozen(), k.frozenAfter);
        EXPECT_NEAR(c.controls->ForceApplied, 10, 1e-5);
        // Some frames pass so that an end arriving late would show up in the force.
        Seconds(0.2);
        EXPECT_NEAR(c.controls->ForceApplied, 10, 1e-5);
    }
}

// As with freeze, renewing replaces the time: 1.5 s were left, and the second call makes it 1.
TEST_F(PlayerStatusTest, HypnosisHoldsStillAndEndsAfterTheRenewedTime) {
    TestCharacter c = MakePlayerCharacter();
    Step(1, kFrame);
    c.rb->SetVelocity({3, 0});
    c.status->Hypnotize(2);
    EXPECT_FALSE(c.controls->CanMove);
    EXPECT_EQ(c.rb->velocity(), (platform::Vec2{0, 0}));
    Seconds(0.5);
    c.controls->CanMove = true;  // cleared again while hypnotised
    c.rb->SetVelocity({0, 3});
    c.status->Hypnotize(1);
    double left = SecondsUntil([&] { return !c.status->Hypnotized(); });
    // Effects end on whole frames, hence a tolerance of two of them.
    EXPECT_NEAR(left, 1.0, 2 * kFrame);
    EXPECT_TRUE(c.controls->CanMove);
}

TEST_F(PlayerStatusTest, HypnosisOfABotTakesItsPermissionToMove) {
    auto& bot = platform::SceneObject::Create("Bot");
    bot.AddComponent<platform::Rigidbody2D>();
    auto& agent = bot.AddComponent<AIPath>();
    auto& status = bot.AddComponent<game::PlayerStatus>();
    status.agent = agent;
    status.Hypnotize(0.5f);
    EXPECT_FALSE(agent.canMove);
    Seconds(0.6);
    EXPECT_TRUE(agent.canMove);
    EXPECT_FALSE(status.Hypnotized());
}

// Unlike the other two effects, a shorter time does not replace a longer one. After 1 of 3 seconds
// 2 are left, so a new time of 1 changes nothing, while 5 takes over.
TEST_F(PlayerStatusTest, InvulnerabilityKeepsTheLongerTime) {
    struct Case {
        float second;
        float expected;
    };
    for (Case k : {Case{1, 2}, Case{5, 5}}) {
        SCOPED_TRACE(k.second);
        TestCharacter c = MakePlayerCharacter();
        c.status->InvulTimerSet(3);
        EXPECT_TRUE(c.status->Invul());
        Seconds(1);
        c.status->InvulTimerSet(k.second);
        EXPECT_NEAR(c.status->InvulTime, k.expected, 2 * kFrame);
        double left = SecondsUntil([&] { return !c.status->Invul(); });
        EXPECT_NEAR(left, k.expected, 2 * kFrame);
    }
}

TEST_F(PlayerStatusTest, InvulnerabilityOfNoTimeSwitchesOnAndOffInTheCall) {
    TestCharacter c = MakePlayerCharacter();
    c.status->InvulTimerSet(0);
    EXPECT_FALSE(c.status->Invul());
}

TEST_F(PlayerStatusTest, SwitchingOffEndsRunningEffectsAsIfTheirTimeRanOut) {
    TestCharacter c = MakePlayerCharacter();
    c.controls->ForceApplied = 10;
    c.status->Freeze(10, 0.3f);
    c.status->Hypnotize(10);
    c.status->InvulTimerSet(10);
    Seconds(1);
    // The checks follow without a step, so the effects have to end inside this call.
    c.object->SetActive(false);
    EXPECT_FALSE(c.status->Frozen());
    EXPECT_FALSE(c.status->Hypnotized());
    EXPECT_FALSE(c.status->Invul());
    EXPECT_NEAR(c.controls->ForceApplied, 10, 1e-4);
    EXPECT_TRUE(c.controls->CanMove);
    c.object->SetActive(true);
    // Gives a leftover timer the chance to run; a second division would make the force 10 / 0.3,
    // about 33.
    Seconds(1);
    EXPECT_NEAR(c.controls->ForceApplied, 10, 1e-4);  // nothing divides a second time
    // Effects work again afterwards.
    c.status->Freeze(1, 0.5f);
    EXPECT_NEAR(c.controls->ForceApplied, 5, 1e-4);
    Seconds(1.1);
    EXPECT_NEAR(c.controls->ForceApplied, 10, 1e-4);
}

// Effects asked for while the object is off are dropped, not kept for later. Six seconds outlast
// the requested five, so a late end would show as well.
TEST_F(PlayerStatusTest, SwitchedOffCharacterTakesNoEffectItCouldNotEnd) {
    TestCharacter c = MakePlayerCharacter();
    c.controls->ForceApplied = 10;
    c.object->SetActive(false);
    c.status->Freeze(5, 0.3f);
    c.status->Hypnotize(5);
    c.status->InvulTimerSet(5);
    c.object->SetActive(true);
    Seconds(6);
    EXPECT_FALSE(c.status->Frozen());
    EXPECT_FALSE(c.status->Hypnotized());
    EXPECT_FALSE(c.status->Invul());
    EXPECT_NEAR(c.controls->ForceApplied, 10, 1e-5);
    EXPECT_TRUE(c.controls->CanMove);
}

TEST_F(PlayerStatusTest, EscapeTellsItsListeners) {
    TestCharacter c = MakePlayerCharacter();
    int escapes = 0;
    c.status->OnPlayerEscape.AddListener([&] { ++escapes; });
    c.status->Escape();
    EXPECT_EQ(escapes, 1);
}

}  // namespace
