// Coins banked between a pause and a quit are on disk at once: a crash, or a browser tab
// closed before its storage syncs, loses nothing the player earned.
#include "ProfileFixture.h"
#include "platform/Objects.h"
#include "platform/Platform.h"
#include "platform/ads/FakeAdService.h"
#include "platform/ui/Text.h"
#include "profile/AddMoneyAd.h"
#include "profile/MoneyManager.h"
#include "round/EndGameMoneyManager.h"
#include "round/InfoHolder.h"

using namespace platform;
using namespace testing_support;

namespace {
class SaveProgressTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        WriteBytes(SaveFile(), game::EncodePlayerData(Profile(20, 0, {true, false, false, false})));
        profile = &BuildProfileScene();
        wallet = profile->GetComponent<game::MoneyManager>();
        Step();
        ASSERT_EQ(wallet->Money(), 20u);
    }
    uint32_t SavedMoney() const {
        const auto saved = ReadSave(dir.path());
        return saved ? saved->Money : 0;
    }
    SceneObject* profile = nullptr;
    game::MoneyManager* wallet = nullptr;
};
}  // namespace

TEST_F(SaveProgressTest, AnAdvertsCoinsAreSavedAsTheyArePaid) {
    AdService::Install(std::make_unique<FakeAdService>());
    auto& advert = SceneObject::Create("Coins Advert").AddComponent<game::AddMoneyAd>();
    Step();
    advert.OnClick_ShowAd();
    Step(99, 0.1);
    EXPECT_EQ(SavedMoney(), 20u) << "nothing paid yet";
    Step(2, 0.1);
    ASSERT_EQ(wallet->Money(), 35u);
    EXPECT_EQ(SavedMoney(), 35u);
}

TEST_F(SaveProgressTest, AnEscapesPayoutIsSavedAsItIsBanked) {
    for (const auto state :
         {game::InfoHolder::PlayerTypes::Died, game::InfoHolder::PlayerTypes::Escaped}) {
        auto& info = SceneObject::Create("InfoHolder").AddComponent<game::InfoHolder>();
        info.playerState = state;
        info.Money = 10;
        auto& m = SceneObject::Create("Results").AddComponent<game::EndGameMoneyManager>();
        m.collected = SceneObject::Create("collected").AddComponent<Text>();
        m.saved = SceneObject::Create("saved").AddComponent<Text>();
        m.character = SceneObject::Create("character").AddComponent<Text>();
        m.Setup(3);
        Step();
        const bool escaped = state == game::InfoHolder::PlayerTypes::Escaped;
        EXPECT_EQ(wallet->Money(), escaped ? 33u : 20u);
        EXPECT_EQ(SavedMoney(), escaped ? 33u : 20u) << (escaped ? "escaped" : "died");
        platform::Destroy(info.sceneObject());
        platform::Destroy(m.sceneObject());
        Step();
    }
}
