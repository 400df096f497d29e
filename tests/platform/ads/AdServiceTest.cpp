// The advert services: the demo stand-in and the scripted fake.
#include "EngineFixture.h"
#include "platform/ads/AdService.h"
#include "platform/ads/DemoAdService.h"
#include "platform/ads/FakeAdService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

using namespace platform;
using testing_support::EngineTest;

namespace {
constexpr double kFrame = 1.0 / 30.0;

std::string CountdownText() {
    auto* demo = dynamic_cast<DemoAdService*>(&AdService::Current());
    if (!demo || !demo->overlay()) return "";
    SceneObject* label = demo->overlay()->FindChild("Countdown");
    return label ? label->GetComponent<Text>()->text : "";
}
}  // namespace

TEST_F(EngineTest, DemoAdService_ShowsForFiveRealSecondsWhileTimeIsStopped) {
    AdService& ads = AdService::Current();
    ASSERT_NE(dynamic_cast<DemoAdService*>(&ads), nullptr);  // the default service
    Step(1, kFrame);
    EXPECT_TRUE(ads.IsReady("rewardedVideo"));
    ads.Show("rewardedVideo");
    EXPECT_TRUE(ads.IsShowing());
    EXPECT_FALSE(ads.IsReady("rewardedVideo"));
    EXPECT_EQ(CountdownText(), "Reward in 5");
    Time::SetTimeScale(0);
    Step(120, kFrame);  // 4 s
    EXPECT_TRUE(ads.IsShowing());
    EXPECT_EQ(CountdownText(), "Reward in 1");
    Step(29, kFrame);
    EXPECT_TRUE(ads.IsShowing());
    Step(1, kFrame);  // 5 s
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_TRUE(ads.IsReady("rewardedVideo"));
}

TEST_F(EngineTest, DemoAdService_CloseControlEndsItAndPressesNeverReachTheGame) {
    AdService& ads = AdService::Current();
    ads.Show("rewardedVideo");
    Step(1, kFrame);
    Input::PressPointer({270, 480});  // the middle of the screen, on the advert
    Step(1, kFrame);
    EXPECT_FALSE(Input::pointerHeld());
    Input::ReleasePointer();
    Step(1, kFrame);
    EXPECT_TRUE(ads.IsShowing());
    // The close control sits in the top-right corner: canvas (970, 1810) on a 0.5 scale.
    Vec2 close = Canvas::CanvasToScreen(Canvas::Size() - Vec2{110, 110});
    Input::PressPointer(close);
    Input::ReleasePointer();
    Step(1, kFrame);
    EXPECT_FALSE(ads.IsShowing());
}

TEST_F(EngineTest, DemoAdService_ShowWhileShowingOrWithoutPlacementDoesNothing) {
    AdService& ads = AdService::Current();
    LogCapture capture;
    EXPECT_FALSE(ads.IsReady(""));
    ads.Show("");
    EXPECT_FALSE(ads.IsShowing());
    ads.Show("rewardedVideo");
    SceneObject* first = dynamic_cast<DemoAdService&>(ads).overlay();
    ads.Show("rewardedVideo");
    EXPECT_EQ(dynamic_cast<DemoAdService&>(ads).overlay(), first);
    EXPECT_EQ(capture.Count(LogLevel::Warn, "not ready"), 2);
}

TEST_F(EngineTest, FakeAdService_ScriptedReadinessAndShowingFrames) {
    auto& fake = static_cast<FakeAdService&>(AdService::Install(std::make_unique<FakeAdService>()));
    EXPECT_EQ(&AdService::Current(), &fake);
    EXPECT_FALSE(fake.IsReady("interstitial"));
    fake.Show("interstitial");
    EXPECT_TRUE(fake.shown.empty());

    fake.showFrames = 2;
    fake.Show("rewardedVideo");
    EXPECT_EQ(fake.shown, std::vector<std::string>{"rewardedVideo"});
    EXPECT_TRUE(fake.IsShowing());
    Step(2);
    EXPECT_TRUE(fake.IsShowing());
    Step();
    EXPECT_FALSE(fake.IsShowing());

    fake.ready.clear();
    EXPECT_FALSE(fake.IsReady("rewardedVideo"));
}

TEST_F(EngineTest, FakeAdService_SlowServiceReportsShowingOnlyFromTheNextFrame) {
    auto& fake = static_cast<FakeAdService&>(AdService::Install(std::make_unique<FakeAdService>()));
    fake.showsAtOnce = false;
    fake.Show("rewardedVideo");
    EXPECT_FALSE(fake.IsShowing());
    Step();
    EXPECT_TRUE(fake.IsShowing());
    fake.Finish();
    EXPECT_FALSE(fake.IsShowing());

    fake.showFrames = 0;  // an advert that fails at once
    fake.Show("rewardedVideo");
    EXPECT_FALSE(fake.IsShowing());
}
