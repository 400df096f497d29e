// A whole round through the real scenes: the player steered into the exit is paid once on the
// results screen, and the main menu follows; what the round sounds like on the audio device.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "TapControl.h"
#include "content/RoundSetup.h"
#include "content/Scenes.h"
#include "content/SoundContent.h"
#include "platform/Objects.h"
#include "platform/ads/FakeAdService.h"
#include "platform/audio/Audio.h"
#include "platform/audio/DiskAudio.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerDeath.h"
#include "player/PlayerHealth.h"
#include "player/PlayerHolder.h"
#include "profile/MoneyManager.h"
#include "profile/ProfileFixture.h"
#include "profile/Settings.h"
#include "round/Coin.h"
#include "round/InfoHolder.h"
#include "round/RoundMoney.h"

using namespace platform;
using namespace testing_support;

namespace {

int ActiveScene() {
    return SceneManager::GetActiveScene().buildIndex();
}

void Click(Engine& engine, const std::string& name) {
    TapControl(engine, name, 1.0 / 30);
}

/// Main menu, then the game scene at difficulty 1 until the player stands in the maze.
game::PlayerHolder* StartRound(Engine& engine) {
    game::TheRoundSetup() = {};
    game::TheRoundSetup().difficulty = 1;
    game::RegisterScenes();
    SceneManager::LoadSceneImmediately(game::kMainMenuScene);
    SceneManager::LoadSceneImmediately(game::kGameScene);
    game::PlayerHolder* holder = nullptr;
    engine.StepUntil(
        [&] {
            holder = FindObjectOfType<game::PlayerHolder>();
            return holder && holder->player();
        },
        30 * 60);
    return holder && holder->player() ? holder : nullptr;
}

/// Holds the joystick deflected towards `direction`, as a thumb would.
void Steer(const Joystick& stick, Vec2 direction) {
    const Rect r = RectTransform::CanvasRect(stick.sceneObject());
    const float radius = std::min(r.width, r.height) / 2;
    Input::PressPointer(Canvas::CanvasToScreen(r.center()));
    Input::MovePointer(Canvas::CanvasToScreen(r.center() + direction * radius));
}

}  // namespace

TEST_F(ProfileTest, GameRound_SteeringIntoTheExitBanksTheRoundOnceAndReturnsToTheMenu) {
    game::PlayerHolder* holder = StartRound(engine);
    ASSERT_TRUE(holder);
    const uint32_t walletBefore = FindObjectOfType<game::MoneyManager>()->Money();
    SceneObject& player = *holder->player();
    const int bonus = player.GetComponent<game::PlayerHealth>()->MaxHealth;
    const Ref<Joystick> stick = holder->Joystick;
    ASSERT_TRUE(stick);

    // Into the open centre room, a cell's width from the exit, then steered onto it.
    player.transform().SetPosition({1.2f, 1.2f, 0});
    uint32_t roundMoney = 0;
    const bool escaped = engine.StepUntil(
        [&] {
            if (ActiveScene() != game::kGameScene) return true;
            roundMoney = FindObjectOfType<game::RoundMoney>()->Money();
            Steer(*stick, Vec2{-1, -1}.Normalized());
            return false;
        },
        10 * 30);
    Input::ReleasePointer();
    ASSERT_TRUE(escaped) << "the player never reached the exit";
    ASSERT_EQ(ActiveScene(), game::kResultsScene);
    auto* outcome = FindObjectOfType<game::InfoHolder>();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->playerState, game::InfoHolder::PlayerTypes::Escaped);
    EXPECT_EQ(outcome->Money, static_cast<int32_t>(roundMoney));

    ASSERT_TRUE(engine.StepUntil([] { return ActiveScene() == game::kMainMenuScene; }, 10 * 30));
    EXPECT_EQ(FindObjectOfType<game::MoneyManager>()->Money(),
              walletBefore + roundMoney + static_cast<uint32_t>(bonus));
    // Back on the menu, nothing more is paid.
    Step(60);
    EXPECT_EQ(FindObjectOfType<game::MoneyManager>()->Money(),
              walletBefore + roundMoney + static_cast<uint32_t>(bonus));
}

TEST_F(ProfileTest, GameRound_TheOfferRevivesOnceAndTheSecondDeathEndsTheRoundUnpaid) {
    auto& ads = static_cast<FakeAdService&>(AdService::Install(std::make_unique<FakeAdService>()));
    game::PlayerHolder* holder = StartRound(engine);
    ASSERT_TRUE(holder);
    const uint32_t walletBefore = FindObjectOfType<game::MoneyManager>()->Money();
    SceneObject& player = *holder->player();
    auto* health = player.GetComponent<game::PlayerHealth>();

    health->Damage(1000);
    Step(3 * 60 + 2);
    Click(engine, "Watch Advert");
    Step(10);
    EXPECT_EQ(ads.shown.size(), 1u);
    EXPECT_EQ(health->Health(), health->MaxHealth) << "revived";
    EXPECT_TRUE(Find("Joystick")) << "the controls are back";

    health->Damage(1000);
    Step(3 * 60 + 2);
    EXPECT_NE(ActiveScene(), game::kGameScene) << "no second offer: the round ended";
    ASSERT_TRUE(engine.StepUntil([] { return ActiveScene() == game::kResultsScene; }, 10));
    ASSERT_TRUE(FindObjectOfType<game::InfoHolder>());
    EXPECT_EQ(FindObjectOfType<game::InfoHolder>()->playerState,
              game::InfoHolder::PlayerTypes::Died);
    ASSERT_TRUE(engine.StepUntil([] { return ActiveScene() == game::kMainMenuScene; }, 12 * 30));
    EXPECT_EQ(FindObjectOfType<game::MoneyManager>()->Money(), walletBefore)
        << "a death pays nothing";
}

TEST_F(ProfileTest, GameRound_DecliningTheOfferEndsTheRoundAsADeath) {
    game::PlayerHolder* holder = StartRound(engine);
    ASSERT_TRUE(holder);
    holder->player()->GetComponent<game::PlayerHealth>()->Damage(1000);
    Step(3 * 60 + 2);
    Click(engine, "Decline");
    ASSERT_EQ(ActiveScene(), game::kResultsScene);
    EXPECT_EQ(FindObjectOfType<game::InfoHolder>()->playerState,
              game::InfoHolder::PlayerTypes::Died);
}

namespace {

/// A round heard through the audio device: the samples written from the moment of a coin
/// pick-up and of the player's death, with the settings a player saved.
class GameRoundSound : public ProfileTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        Audio::Reset();
        game::LoadSounds();
        // No music, so that only the round's effects can be heard.
        game::Settings settings;
        settings.effectsOn = GetParam();
        settings.musicOn = false;
        ASSERT_TRUE(settings.Save());
    }
    void TearDown() override {
        Audio::Reset();
        ProfileTest::TearDown();
    }
};

/// Where a sound begins after the samples written before its frame: within the frame's time
/// and the device's buffers (the one already mixed, the one being mixed, the file's own).
constexpr size_t kOnset = 8 * 1024;
/// Enough of a sound to tell it from the others of a busy round (traps, bots dying).
constexpr size_t kHeard = 44100 / 8;

/// How much of the sound `name` starts within kOnset samples of `from`.
float HeardAfter(const DiskAudio& disk, size_t from, const char* name) {
    std::vector<float> sound = Audio::SamplesOf(name);
    sound.resize(std::min(sound.size(), kHeard));
    return DiskAudio::Presence(disk.Read(from, kOnset + sound.size()), sound, kOnset);
}

}  // namespace

TEST_P(GameRoundSound,
       GameRound_ACoinAndADeathAreHeardInTheFramesAfterThemAndNothingWithEffectsOff) {
    DiskAudio disk(23);  // at a real device's pace: a frame is short beside a buffer
    ASSERT_TRUE(disk.open()) << "SDL's disk audio driver did not open";
    game::LoadSettings();  // as the program does once the device is open
    game::PlayerHolder* holder = StartRound(engine);
    ASSERT_TRUE(holder);
    SceneObject& player = *holder->player();
    auto* money = FindObjectOfType<game::RoundMoney>();
    ASSERT_TRUE(money);

    // The samples written before the frame of each event: the device plays what follows it.
    size_t beforeFrame = 0;
    std::optional<size_t> coinAt, deathAt;
    money->OnMoneyChanged.AddListener([&] {
        if (!coinAt) coinAt = beforeFrame;
    });
    player.GetComponent<game::PlayerDeath>()->m_OnPlayerDeath.AddListener(
        [&] { deathAt = beforeFrame; });

    // The player walks onto the nearest coin.
    const std::vector<game::Coin*> coins = FindObjectsOfType<game::Coin>();
    ASSERT_FALSE(coins.empty());
    const Vec3 from = player.transform().position();
    const game::Coin* nearest =
        *std::min_element(coins.begin(), coins.end(), [&](auto* a, auto* b) {
            return Vec3::Distance(a->transform().position(), from) <
                   Vec3::Distance(b->transform().position(), from);
        });
    player.transform().SetPosition(nearest->transform().position());
    for (int i = 0; i < 30 && !coinAt; ++i) {
        beforeFrame = disk.Written();
        Step();
    }
    ASSERT_TRUE(coinAt.has_value()) << "no coin taken";
    ASSERT_TRUE(disk.WaitFor(*coinAt + kOnset + kHeard));
    const float coin = HeardAfter(disk, *coinAt, "coin");

    // Then a trap's blow kills it, in sight of the camera.
    Step(30);
    beforeFrame = disk.Written();
    player.GetComponent<game::PlayerHealth>()->Damage(1000);
    Step();
    ASSERT_TRUE(deathAt.has_value()) << "the player did not die";
    ASSERT_TRUE(disk.WaitFor(*deathAt + kOnset + kHeard));
    const float death = HeardAfter(disk, *deathAt, "death");

    if (GetParam()) {
        EXPECT_GT(coin, 0.7f) << "the coin was not heard";
        EXPECT_GT(death, 0.7f) << "the death was not heard";
    } else {
        EXPECT_EQ(DiskAudio::Peak(disk.ReadAll()), 0) << "effects off, yet something was heard";
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, GameRoundSound, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& p) {
                             return p.param ? "On" : "Off";
                         });
