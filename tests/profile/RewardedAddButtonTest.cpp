// The advert control that stops game time while its advert shows, then rewards.
#include "EngineFixture.h"
#include "platform/Platform.h"
#include "platform/ads/FakeAdService.h"
#include "profile/RewardedAddButton.h"

using namespace platform;
using game::RewardedAddButton;

namespace {

class RewardedAddButtonTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ads = &static_cast<FakeAdService&>(AdService::Install(std::make_unique<FakeAdService>()));
        SceneObject& o = SceneObject::Create("Revive Advert");
        button = &o.AddComponent<RewardedAddButton>();
        button->OnAddWatched.AddListener([this] { ++rewards; });
        Step();
    }

    FakeAdService* ads = nullptr;
    RewardedAddButton* button = nullptr;
    int rewards = 0;
};

TEST_F(RewardedAddButtonTest, NotReadyChangesNothing) {
    ads->ready.clear();
    Time::SetTimeScale(0.5f);
    button->WatchAd();
    Step(5);
    EXPECT_TRUE(ads->shown.empty());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(rewards, 0);
}

TEST_F(RewardedAddButtonTest, HoldsTimeStoppedWhileTheAdvertShowsThenRewardsOnce) {
    ads->showFrames = 4;
    button->WatchAd();
    EXPECT_EQ(ads->shown, std::vector<std::string>{"rewardedVideo"});
    int framesStopped = 0;
    while (ads->IsShowing()) {
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_EQ(rewards, 0);
        ++framesStopped;
        Step();
    }
    EXPECT_EQ(framesStopped, 5);  // the press's frame and the four after it
    Step();                       // the routine notices in the first frame that finds no advert
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(rewards, 1);
    Step(10);
    EXPECT_EQ(rewards, 1);
}

TEST_F(RewardedAddButtonTest, AdvertNotYetShowingRewardsInThePressFrame) {
    ads->showsAtOnce = false;
    Time::SetTimeScale(0.5f);
    button->WatchAd();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(rewards, 1);
    Step(10);
    EXPECT_EQ(rewards, 1);
}

TEST_F(RewardedAddButtonTest, TwoAdvertsRewardTwice) {
    ads->showFrames = 2;
    button->WatchAd();
    Step(5);
    button->WatchAd();
    Step(5);
    EXPECT_EQ(ads->shown.size(), 2u);
    EXPECT_EQ(rewards, 2);
}

// Stopping the routine mid-advert must not leave the game frozen; the reward is not given.
TEST_F(RewardedAddButtonTest, StoppedWhileShowingPutsTimeBack) {
    enum class Stop { SwitchOff, Destroy };
    for (Stop how : {Stop::SwitchOff, Stop::Destroy}) {
        SCOPED_TRACE(static_cast<int>(how));
        SceneObject& o = SceneObject::Create("Another Advert");
        auto& b = o.AddComponent<RewardedAddButton>();
        int got = 0;
        b.OnAddWatched.AddListener([&got] { ++got; });
        ads->showFrames = 100;
        b.WatchAd();
        Step(3);
        ASSERT_EQ(Time::timeScale(), 0.0f);
        if (how == Stop::SwitchOff)
            o.SetActive(false);
        else
            Destroy(o);
        Step();
        EXPECT_EQ(Time::timeScale(), 1.0f);
        ads->Finish();
        Step(3);
        EXPECT_EQ(got, 0);
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
}

}  // namespace
