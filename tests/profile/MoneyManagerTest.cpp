// The wallet and its labels.
#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "profile/MoneyUI.h"
#include "profile/ProfileFixture.h"

using namespace platform;
using namespace testing_support;
using game::MoneyManager;
using game::MoneyUI;

namespace {

class WalletTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        profile = &BuildProfileScene();
        wallet = profile->GetComponent<MoneyManager>();
        wallet->OnMoneyChanged.AddListener([this] { ++changes; });
    }

    SceneObject* profile = nullptr;
    MoneyManager* wallet = nullptr;
    int changes = 0;
};

SceneObject& Label() {
    SceneObject& o = SceneObject::Create("Money Label");
    o.AddComponent<Text>().text = "scene text";
    o.AddComponent<MoneyUI>();
    return o;
}

}  // namespace

TEST_F(WalletTest, MoneyManager_ChangesAndNotifications) {
    struct Case {
        const char* name;
        uint32_t start;
        bool spend;
        uint32_t amount;
        uint32_t after;
        int notified;
        bool refused;
    };
    const Case cases[] = {
        {"spend all", 10, true, 10, 0, 1, false},
        {"spend part", 10, true, 3, 7, 1, false},
        {"spend too much", 10, true, 11, 10, 0, true},
        {"spend from nothing", 0, true, 1, 0, 0, true},
        {"spend nothing", 10, true, 0, 10, 1, false},
        {"add nothing", 10, false, 0, 10, 1, false},
        {"add", 10, false, 15, 25, 1, false},
        {"add stops at the top", 0xFFFFFFF0u, false, 0x20, 0xFFFFFFFFu, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wallet->_money = c.start;
        changes = 0;
        LogCapture log;
        if (c.spend)
            wallet->SpendMoney(c.amount);
        else
            wallet->AddMoney(c.amount);
        EXPECT_EQ(wallet->Money(), c.after);
        EXPECT_EQ(changes, c.notified);
        EXPECT_EQ(log.Count(LogLevel::Error, "Negative Money!!! "), c.refused ? 1 : 0);
        if (c.refused) {
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.lines()[0].text.rfind("Negative Money!!! " + wallet->Describe(), 0), 0u)
                << log.lines()[0].text;
        }
    }
}

TEST_F(WalletTest, MoneyManager_CoinPickUpAddsOne) {
    wallet->_money = 4;
    wallet->OnCoinPickUp();
    EXPECT_EQ(wallet->Money(), 5u);
    EXPECT_EQ(changes, 1);
}

TEST_F(WalletTest, MoneyManager_SetMoneyCopiesTheProfileQuietly) {
    wallet->AddMoney(120);
    changes = 0;
    SceneObject& label = Label();
    profile->GetComponent<game::Data>()->Money = 0;
    wallet->SetMoney();
    EXPECT_EQ(wallet->Money(), 0u);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(label.GetComponent<Text>()->text, "120") << "labels wait for the next change";
    label.SetActive(false);
    label.SetActive(true);
    EXPECT_EQ(label.GetComponent<Text>()->text, "0");
}

TEST_F(WalletTest, MoneyUI_ShowsTheAmountAndFollowsIt) {
    wallet->_money = 37;
    SceneObject& label = Label();
    Text& text = *label.GetComponent<Text>();
    EXPECT_EQ(text.text, "37");
    wallet->AddMoney(15);
    EXPECT_EQ(text.text, "52");
    wallet->SpendMoney(2);
    EXPECT_EQ(text.text, "50");
}

TEST_F(WalletTest, MoneyUI_DisabledAndEnabledAgainKeepsUpdating) {
    SceneObject& label = Label();
    Text& text = *label.GetComponent<Text>();
    MoneyUI& ui = *label.GetComponent<MoneyUI>();
    ui.SetEnabled(false);
    wallet->_money = 8;
    ui.SetEnabled(true);
    EXPECT_EQ(text.text, "8");
    EXPECT_EQ(wallet->OnMoneyChanged.ListenerCount(), 3) << "the test's, and the label's twice";
    wallet->AddMoney(1);
    EXPECT_EQ(text.text, "9");
}

TEST_F(WalletTest, MoneyUI_ALabelGoneWithItsSceneIsSkipped) {
    SceneObject& label = Label();
    Destroy(label);
    Step();
    wallet->AddMoney(3);
    EXPECT_EQ(wallet->OnMoneyChanged.ListenerCount(), 1);
    EXPECT_EQ(changes, 1);
}
