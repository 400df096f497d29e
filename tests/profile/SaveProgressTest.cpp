// Coins banked between a pause and a quit are on disk at once: a crash, or a browser tab
// closed before its storage syncs, loses nothing the player earned.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ProfileFixture.h"
#include "platform/Objects.h"
#include "platform/Platform.h"
#include "platform/ads/FakeAdService.h"
#include "platform/ui/Text.h"
#include "profile/AddMoneyAd.h"
#include "profile/MoneyManager.h"
#include "round/EndGameMoneyManager.h"
#include "round/InfoHolder.h"
#include "platform/tools/EventLog.h"

using namespace platform;
using namespace testing_support;

namespace {
// Each test starts from a real save holding 20 coins, changes the wallet, then compares the money
// on disk with the money in memory. The listener, when a test asks for it, also records which save
// wrote which amount and in what order.
class SaveProgressTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // The file has to exist before the profile scene is built, because the wallet takes its 20
        // coins from it.
        WriteBytes(SaveFile(), game::EncodePlayerData(Profile(20, 0, {true, false, false, false})));
        profile = &BuildProfileScene();
        wallet = profile->GetComponent<game::MoneyManager>();
        Step();
        ASSERT_EQ(wallet->Money(), 20u);
    }
    /// A results screen that banks `money` coins of an escape as it starts.
    void Payout(uint32_t money) {
        // With `money` 10 and Setup(3) the payout is 13 coins, which takes the wallet from 20 to
        // 33. Callers step a frame before they look at the wallet.
        auto& info = SceneObject::Create("InfoHolder").AddComponent<game::InfoHolder>();
        info.playerState = game::InfoHolder::PlayerTypes::Escaped;
        info.Money = money;
        auto& m = SceneObject::Create("Results").AddComponent<game::EndGameMoneyManager>();
        m.collected = SceneObject::Create("collected").AddComponent<Text>();
        m.saved = SceneObject::Create("saved").AddComponent<Text>();
        m.character = SceneObject::Create("character").AddComponent<Text>();
        m.Setup(3);
    }
    /// The event log's save lines, as money and reason.
    std::vector<std::pair<uint32_t, std::string>> saves;
    void ListenToSaves() {
        // The event name is tested first, so the fields are read from save lines alone. A save
        // that failed is not recorded.
        EventLog::SetListener([this](std::string_view event, const EventLog::Fields& line) {
            if (event == "save" && line["ok"] == true)
                saves.emplace_back(line["money"].get<uint32_t>(), line["reason"].get<std::string>());
        });
    }
    // The listener holds `this` and writes to `saves`, so it must be gone before the fixture's
    // members are destroyed.
    void TearDown() override { EventLog::SetListener(nullptr); }
    uint32_t SavedMoney() const {
        // A save that can't be read counts as 0, an amount no test here expects, so it shows up as
        // a failure.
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
    // 99 frames of 0.1 s reach 9.9 s, just before the reward. The two frames after that pass 10 s
    // with room for rounding, and the 15 coins turn 20 into 35.
    Step(99, 0.1);
    EXPECT_EQ(SavedMoney(), 20u) << "nothing paid yet";
    Step(2, 0.1);
    ASSERT_EQ(wallet->Money(), 35u);
    EXPECT_EQ(SavedMoney(), 35u);
}

TEST_F(SaveProgressTest, AnEscapesPayoutIsSavedAsItIsBanked) {
    // The death comes first because the wallet carries over between passes: it must still hold 20
    // before the escape raises it to 33.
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
        // Both objects go, and a frame passes, so that the second pass does not run beside the
        // first one's holder and results screen.
        platform::Destroy(info.sceneObject());
        platform::Destroy(m.sceneObject());
        Step();
    }
}

TEST_F(SaveProgressTest, ThePayoutsFrameDoesNotWaitForTheDisk) {
    ListenToSaves();
    // Atomic, since the flush hook may read it on another thread while the test changes it.
    std::atomic<bool> held{true};
    std::atomic<int> flushes{0};
    SafeFile::SetSystemCalls({.fsync = [&](int fd) {
        ++flushes;
        // The hold ends by itself after 3000 sleeps of 1 ms. A frame that did wait for the disk
        // would take at least 3 seconds and fail the limit of one second, but the test would not
        // hang.
        for (int i = 0; i < 3000 && held; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return ::fsync(fd);
    }});
    Payout(10);
    const auto before = std::chrono::steady_clock::now();
    Step();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
    EXPECT_EQ(wallet->Money(), 33u);
    EXPECT_TRUE(saves.empty()) << "the save line waits for the file";
    held = false;
    // The test has no wait of its own here: it relies on this read to see the finished write, and
    // the save line must have arrived by the time `saves` is compared.
    EXPECT_EQ(SavedMoney(), 33u);
    EXPECT_GT(flushes.load(), 0);
    EXPECT_EQ(saves, (decltype(saves){{33u, "payout"}}));
}

TEST_F(SaveProgressTest, APauseSaveLandsAfterTheSaveStillBeingWritten) {
    ListenToSaves();
    // The first flush is slow: the payout is still being written when the pause comes.
    std::atomic<int> flushes{0};
    SafeFile::SetSystemCalls({.fsync = [&](int fd) {
        // Delaying the first flush alone gives the later save a chance to overtake it. If it did,
        // the older 33 coins would land last and replace the 40.
        if (flushes++ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return ::fsync(fd);
    }});
    Payout(10);
    Step();
    // 33 + 7 = 40. These coins add no line to `saves`; the pause is what writes them.
    wallet->AddMoney(7);
    engine.ApplicationPause(true);
    EXPECT_EQ(SavedMoney(), 40u);
    EXPECT_EQ(saves, (decltype(saves){{33u, "payout"}, {40u, "pause"}}));
}
