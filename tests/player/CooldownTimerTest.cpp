#include "player/CooldownTimer.h"

#include "../platform/ui/UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/AbilityCooldown.h"
#include "player/PlayerAbility.h"

namespace {

using namespace testing_support;

constexpr double kFrame = 1.0 / 30.0;

class CooldownTimerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        buttonObject = &Element("Ability Button", {300, -700}, {200, 200});
        button = &buttonObject->AddComponent<platform::Button>();
        auto& fillObject = Element("Cooldown", {0, 0}, {200, 200}, buttonObject);
        fill = &fillObject.AddComponent<platform::Image>();
        fill->fillMethod = platform::FillMethod::Radial360;
        timer = &fillObject.AddComponent<game::CooldownTimer>();
        timer->button = button;
    }
    double SecondsUntilReady() {
        int frames = 0;
        while (!button->interactable && frames < 10000) {
            Step(1, kFrame);
            ++frames;
        }
        return frames * kFrame;
    }

    platform::SceneObject* buttonObject = nullptr;
    platform::Button* button = nullptr;
    platform::Image* fill = nullptr;
    game::CooldownTimer* timer = nullptr;
};

TEST_F(CooldownTimerTest, StartsEmptyAndReady) {
    EXPECT_EQ(fill->fillAmount, 0);
    EXPECT_TRUE(button->interactable);
}

TEST_F(CooldownTimerTest, CountdownHoldsTheButtonAndRunsTheFillDown) {
    timer->CooldownTimerSet(2);
    EXPECT_FALSE(button->interactable);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1);
    Step(30, kFrame);
    EXPECT_NEAR(fill->fillAmount, 0.5f, 0.02f);
    EXPECT_NEAR(SecondsUntilReady(), 1.0, 2 * kFrame);
    EXPECT_EQ(fill->fillAmount, 0);
}

TEST_F(CooldownTimerTest, SwitchedOffMidCountdownResumesWithTheTimeLeft) {
    timer->CooldownTimerSet(10);
    Step(120, kFrame);  // 4 s
    buttonObject->SetActive(false);
    Step(90, kFrame);  // hidden for 3 s: the countdown waits
    buttonObject->SetActive(true);
    EXPECT_FALSE(button->interactable);
    EXPECT_NEAR(fill->fillAmount, 0.6f, 0.01f);
    EXPECT_NEAR(SecondsUntilReady(), 6.0, 2 * kFrame);
}

TEST_F(CooldownTimerTest, SecondStartReplacesTheRunningCountdown) {
    timer->CooldownTimerSet(2);
    Step(15, kFrame);
    timer->CooldownTimerSet(2);
    EXPECT_NEAR(SecondsUntilReady(), 2.0, 2 * kFrame);
}

TEST_F(CooldownTimerTest, AbilityCooldownCountsThePlayersOwnCooldown) {
    auto& player = platform::SceneObject::Create("Player");
    player.tag = "Player";
    player.AddComponent<game::PlayerAbility>().abilityCooldown = 3;
    auto& cooldown = buttonObject->AddComponent<game::AbilityCooldown>();
    cooldown._cooldownTimer = timer;
    cooldown.Cooldown();
    EXPECT_FLOAT_EQ(cooldown.AbilityCooldownTime, 3);
    EXPECT_EQ(cooldown._player.get(), player.GetComponent<game::PlayerAbility>());
    EXPECT_NEAR(SecondsUntilReady(), 3.0, 2 * kFrame);
}

}  // namespace
