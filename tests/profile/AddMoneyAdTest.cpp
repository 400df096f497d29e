// The advert control that pays coins into the wallet.
#include "EngineFixture.h"
#include "platform/Platform.h"
#include "platform/ads/FakeAdService.h"
#include "profile/AddMoneyAd.h"
#include "profile/MoneyManager.h"

using namespace platform;
using game::AddMoneyAd;
using game::MoneyManager;

namespace {

constexpr double kTenth = 0.1;

class AddMoneyAdTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ads = &static_cast<FakeAdService&>(AdService::Install(std::make_unique<FakeAdService>()));
        SceneObject& data = SceneObject::Create("Data");
        // The tagged wallet exists before the advert is added, because the advert looks for it at
        // creation.
        data.tag = "MoneyManager";
        wallet = &data.AddComponent<MoneyManager>();
        // Set directly and before the listener is added, so changes still counts from 0.
        wallet->_money = 20;
        wallet->OnMoneyChanged.AddListener([this] { ++changes; });
        advertObject = &SceneObject::Create("Coins Advert");
        advert = &advertObject->AddComponent<AddMoneyAd>();
        Step(1, kTenth);
    }
    /// Steps `seconds` of real time in frames of 0.1 s.
    void Seconds(double seconds) { Step(static_cast<int>(seconds * 10 + 0.5), kTenth); }

    FakeAdService* ads = nullptr;
    MoneyManager* wallet = nullptr;
    SceneObject* advertObject = nullptr;
    AddMoneyAd* advert = nullptr;
    int changes = 0;
};

TEST_F(AddMoneyAdTest, FindsTheWalletAtCreation) {
    EXPECT_EQ(advert->moneyManager.get(), wallet);
    EXPECT_EQ(advert->MoneyReward, 15u);
}

TEST_F(AddMoneyAdTest, NotReadyShowsAndPaysNothing) {
    ads->ready.clear();
    advert->OnClick_ShowAd();
    // Longer than the 10 seconds after which a shown advert pays.
    Seconds(12);
    EXPECT_TRUE(ads->shown.empty());
    EXPECT_EQ(wallet->Money(), 20u);
    EXPECT_EQ(changes, 0);
}

// Paid in real time: a stopped game (the advert itself may stop it) still gets its coins.
TEST_F(AddMoneyAdTest, PaysTenRealSecondsAfterThePress) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        Time::SetTimeScale(scale);
        // The wallet keeps the first pass's coins, so the amounts are compared with the state
        // before the press.
        uint32_t before = wallet->Money();
        int changesBefore = changes;
        advert->OnClick_ShowAd();
        // The list keeps earlier adverts, so the second pass finds two in it.
        EXPECT_EQ(ads->shown.size(), scale == 1.0f ? 1u : 2u);
        Seconds(9.9);
        EXPECT_EQ(wallet->Money(), before);
        Seconds(0.1);
        EXPECT_EQ(wallet->Money(), before + 15);
        EXPECT_EQ(changes, changesBefore + 1);
        // Further waiting shows that one press pays just once.
        Seconds(20);
        EXPECT_EQ(wallet->Money(), before + 15);
    }
}

// Each shown advert has its own countdown. The presses are 2 seconds apart, so the first pays at
// 10 seconds, 20 + 15 = 35, and the second at 12, which makes 50.
TEST_F(AddMoneyAdTest, TwoShownAdvertsPayTwice) {
    advert->OnClick_ShowAd();
    ads->Finish();
    Seconds(2);
    advert->OnClick_ShowAd();
    ASSERT_EQ(ads->shown.size(), 2u);
    Seconds(8);
    EXPECT_EQ(wallet->Money(), 35u);
    Seconds(2);
    EXPECT_EQ(wallet->Money(), 50u);
}

TEST_F(AddMoneyAdTest, SceneObjectGoneBeforeThePayPaysNothing) {
    advert->OnClick_ShowAd();
    Seconds(5);
    // Switching the object off halfway through the wait is enough to drop the payment; it need not
    // be destroyed.
    advertObject->SetActive(false);
    Seconds(10);
    EXPECT_EQ(wallet->Money(), 20u);
}

}  // namespace
