/*
 * Plays out what follows a character's death: the controls vanish, three real seconds pass, and
 * then either a revive is offered or the round ends. The fixture builds a small game scene in
 * which the death event reaches the overlay and a watched advert calls Revive, so the tests drive
 * it through damage, frames and the advert button. Endings are read from two places: the list of
 * loaded scenes, where 2 is the one a finished round goes to, and the outcome record that is still
 * there after the load. BuildGame refills the fixture's pointers, so they belong to the latest
 * game scene.
 */
#include "round/DieOverlay.h"

#include <cmath>

#include "RoundFixture.h"
#include "maze/MazeGenerator.h"
#include "maze/RedSquareTimer.h"
#include "platform/ads/FakeAdService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerAbility.h"
#include "player/PlayerFixture.h"
#include "player/PlayerHolder.h"
#include "profile/Data.h"
#include "profile/ProfileFixture.h"
#include "profile/RewardedAddButton.h"
#include "round/ClickToRestart.h"

namespace {

using namespace round_testing;
using game::DieOverlay;
using game::InfoHolder;
using testing_support::TestCharacter;

/// A game scene in miniature: a live character under its holder, a joystick, the zone's
/// countdown, the outcome record and the overlay with its offer, advert control and lists.
class DieOverlayTest : public RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        // Install takes ownership of the fake, and the cast keeps a typed pointer to it. It is in
        // place before the scene is built, so the advert button finds it.
        ads = &static_cast<platform::FakeAdService&>(
            platform::AdService::Install(std::make_unique<platform::FakeAdService>()));
        UseScenes([this] { BuildGame(); });
        LoadGame();
    }

    void BuildGame() {
        auto& maze = SceneObject::Create("MazeGenerator").AddComponent<game::MazeGenerator>();
        maze.mazeRows = maze.mazeColumns = 8;
        timer = &SceneObject::Create("Zone Timer").AddComponent<game::RedSquareTimer>();
        timer->time = 60;
        MakeRoundMoney(5);
        auto& info = SceneObject::Create("InfoHolder").AddComponent<InfoHolder>();

        auto& canvas = SceneObject::Create("Canvas");
        canvas.AddComponent<platform::Canvas>();
        auto& stickObject = SceneObject::Create("Joystick", &canvas);
        stickObject.AddComponent<platform::RectTransform>().Set(platform::anchor::kCenter, {0, 0},
                                                                {400, 400});
        stick = &stickObject.AddComponent<platform::Joystick>();
        hud = &SceneObject::Create("HUD", &canvas);
        ability = &SceneObject::Create("Ability Button", hud);
        pause = &SceneObject::Create("Pause", &canvas);

        holder = &SceneObject::Create("PlayerHolder").AddComponent<game::PlayerHolder>();
        character = testing_support::MakePlayerCharacter({0, 0});
        character.object->transform().SetParent(&holder->sceneObject(), false);
        character.object->AddComponent<game::PlayerAbility>();
        character.controls->joystick = *stick;

        auto& overlayObject = SceneObject::Create("Die Overlay", &canvas);
        // The overlay stays inactive until its fields and listeners are set, so its start-up on
        // activation sees them filled in.
        overlayObject.SetActive(false);
        overlay = &overlayObject.AddComponent<DieOverlay>();
        overlay->_infoHolder = info;
        offer = SceneObject::Create("Offer", &overlayObject);
        overlay->_content = offer;
        overlay->_ability = *ability;
        overlay->_objs = {*hud, *pause};
        advert = &SceneObject::Create("Watch", offer.get()).AddComponent<game::RewardedAddButton>();
        // A finished advert reaches the overlay only through this event, which is why the tests
        // can also call Revive directly to imitate a late reward.
        advert->OnAddWatched.AddListener(*overlay, [o = overlay] { o->Revive(); });
        overlayObject.SetActive(true);
        // As the spawn wires it.
        character.death->m_OnPlayerDeath.AddListener(*overlay,
                                                     [o = overlay] { o->OnPlayerDeath(); });
    }

    void Die() { character.health->Damage(1000); }
    /// False once the scene has gone too.
    bool OfferShown() const { return offer && offer->activeSelf(); }
    /// Steps `seconds` of real time in frames of 1/60.
    void Wait(double seconds) { Step(static_cast<int>(std::lround(seconds * 60))); }
    void WatchAdvert() {
        advert->WatchAd();
        Step(6);  // the fake advert shows for three frames
    }

    platform::FakeAdService* ads = nullptr;
    game::RedSquareTimer* timer = nullptr;
    platform::Joystick* stick = nullptr;
    SceneObject* hud = nullptr;
    SceneObject* ability = nullptr;
    SceneObject* pause = nullptr;
    game::PlayerHolder* holder = nullptr;
    TestCharacter character;
    DieOverlay* overlay = nullptr;
    // A Ref, since the offer is destroyed with its scene when the round ends and OfferShown is
    // still asked afterwards.
    platform::Ref<SceneObject> offer;
    game::RewardedAddButton* advert = nullptr;
};

TEST_F(DieOverlayTest, AFirstDeathHidesTheControlsAndOffersTheReviveThreeRealSecondsLater) {
    EXPECT_FALSE(OfferShown()) << "hidden at creation";
    Die();
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_FALSE(ability->activeSelf());
    EXPECT_TRUE(overlay->sceneObject().activeSelf()) << "the overlay never hides itself";
    // Real time: a paused game does not hold the decision back.
    platform::Time::SetTimeScale(0);
    Wait(2.9);
    EXPECT_FALSE(OfferShown());
    Wait(0.2);
    EXPECT_TRUE(OfferShown());
    EXPECT_TRUE(overlay->_adUsed);
    EXPECT_FALSE(overlay->_routineIsRunning);
    EXPECT_EQ(overlay->player.get(), character.object);
    EXPECT_TRUE(loads.empty());
}

TEST_F(DieOverlayTest, DecliningEndsTheRoundAsADeathWithTheRoundsMoney) {
    Die();
    Wait(3.1);
    ASSERT_TRUE(OfferShown());
    // Stands for the player turning the offer down. The offer must close at once, while the scene
    // change is looked for one step later.
    overlay->EndGame();
    EXPECT_FALSE(OfferShown());
    Step();
    EXPECT_EQ(loads, std::vector<int>{2});
    ASSERT_NE(Holder(), nullptr);
    EXPECT_EQ(Holder()->playerState, InfoHolder::PlayerTypes::Died);
    // The 5 is what BuildGame put into the round's money, so a death still carries the coins to
    // the next scene.
    EXPECT_EQ(Holder()->Money, 5);
}

TEST_F(DieOverlayTest, WatchingTheAdvertRevivesAtASpawnPointWithFullHealthAndFreeHands) {
    for (bool hasAbility : {true, false}) {
        SCOPED_TRACE(hasAbility ? "with an ability" : "without an ability");
        // A new scene for each pass, because an overlay makes its offer once: _adUsed is set by
        // then, and a second death would end the round.
        LoadGame();
        character.object->GetComponent<game::PlayerAbility>()->hasAbility = hasAbility;
        // A place that no spawn cell has as its centre, so the position check below fails if the
        // character is not moved.
        character.object->transform().SetPosition({0.5f, 0.5f, 0});
        Die();
        Wait(3.1);
        ASSERT_TRUE(OfferShown());
        // A finger still on the stick from before the death.
        const platform::Rect r = platform::RectTransform::CanvasRect(stick->sceneObject());
        // The press goes through the input layer at the stick's centre on screen, and the step
        // after it lets the stick take hold.
        platform::Input::PressPointer(platform::Canvas::CanvasToScreen(r.center()));
        Step();
        ASSERT_TRUE(stick->isHeld());

        WatchAdvert();
        EXPECT_FALSE(OfferShown());
        EXPECT_EQ(platform::Time::timeScale(), 1.f);
        const platform::Vec3 at = character.object->transform().position();
        for (float v : {at.x, at.y}) {
            // Each axis is checked alone and with either sign, so (3, -7) passes while the place
            // of death, 0.5, does not.
            EXPECT_TRUE(std::fabs(v) == 3 || std::fabs(v) == 5 || std::fabs(v) == 7)
                << v << " is not a spawn cell's centre";
        }
        EXPECT_EQ(character.health->Health(), character.health->MaxHealth);
        EXPECT_TRUE(character.health->enabled());
        EXPECT_TRUE(character.sprite->enabled());
        EXPECT_TRUE(character.collider->enabled());
        EXPECT_TRUE(character.rb->simulated());
        EXPECT_TRUE(character.controls->enabled());
        EXPECT_FALSE(stick->isHeld()) << "no stale touch keeps steering";
        EXPECT_TRUE(hud->activeSelf());
        EXPECT_TRUE(pause->activeSelf());
        EXPECT_EQ(ability->activeSelf(), hasAbility);
        // Lifts the finger so that the press does not carry over into the next pass.
        platform::Input::ReleasePointer();
        Step();
        EXPECT_TRUE(loads.empty());
    }
}

TEST_F(DieOverlayTest, NoOfferAfterTheReviveOrOnceTheCountdownIsOver) {
    struct Case {
        const char* name;
        bool reviveFirst;
        int countdown;
    };
    // Two separate reasons for no offer: in the first case it is already used up while the
    // countdown still stands at 60, in the second it is unused but the countdown is at 0.
    for (Case k : {Case{"second death", true, 60}, Case{"countdown at 0", false, 0}}) {
        SCOPED_TRACE(k.name);
        // The list keeps growing over scene loads, so it is emptied for the checks that nothing
        // has loaded yet.
        loads.clear();
        LoadGame();
        if (k.reviveFirst) {
            Die();
            Wait(3.1);
            WatchAdvert();
            ASSERT_FALSE(OfferShown());
        }
        timer->time = k.countdown;
        Die();
        Wait(2.9);
        // Even when no offer will come, the round does not end before the three seconds are over.
        EXPECT_TRUE(loads.empty());
        Wait(0.2);
        EXPECT_FALSE(OfferShown());
        EXPECT_EQ(loads, std::vector<int>{2});
        ASSERT_NE(Holder(), nullptr);
        EXPECT_EQ(Holder()->playerState, InfoHolder::PlayerTypes::Died);
        // The outcome record outlives the scene change, so it is removed here; otherwise the next
        // pass could read this one's result.
        platform::Destroy(Holder()->sceneObject());
        Step();
    }
}

TEST_F(DieOverlayTest, ADeathReportedDuringTheRoutineStartsNoSecondOne) {
    Die();
    Wait(1);
    Die();  // health at 0: the death events come again
    // The waits add up to 3.1 s after the first death, just past its decision at 3 s. A second
    // routine begun at 1 s would decide at 4 s, which the later wait to 4.6 s covers.
    Wait(2.1);
    EXPECT_TRUE(OfferShown());
    Wait(1.5);  // a second routine would decide now, and end the round
    EXPECT_TRUE(OfferShown());
    EXPECT_TRUE(loads.empty());
}

TEST_F(DieOverlayTest, TheCountdownRunningOutDuringTheOfferClosesItAsADecline) {
    Die();
    Wait(3.1);
    ASSERT_TRUE(OfferShown());
    // Nobody declines here: the overlay itself has to notice the countdown while the offer is
    // open. One step closes the offer, and by the next the scene has changed.
    timer->time = 0;
    Step();
    EXPECT_FALSE(OfferShown());
    Step();
    EXPECT_EQ(loads, std::vector<int>{2});
    ASSERT_NE(Holder(), nullptr);
    EXPECT_EQ(Holder()->playerState, InfoHolder::PlayerTypes::Died);
}

TEST_F(DieOverlayTest, ALateRewardRevivesNobody) {
    // The reward arriving after the offer closed, and before any death at all.
    overlay->Revive();
    EXPECT_TRUE(character.sprite->enabled());
    Die();
    Wait(3.1);
    overlay->EndGame();
    // The offer is closed and the ending is already on its way, so this call must neither bring
    // the character back nor stop the load.
    overlay->Revive();
    EXPECT_FALSE(character.sprite->enabled()) << "still dead";
    Step();
    EXPECT_EQ(loads, std::vector<int>{2});
    EXPECT_EQ(Holder()->playerState, InfoHolder::PlayerTypes::Died);
}

TEST_F(DieOverlayTest, RestartHandsTheLiveCharacterBackAndReloadsEvenWhileLoading) {
    testing_support::TempDir dir;
    // The directory is declared first and so destroyed last, after the data folder has stopped
    // pointing into it.
    testing_support::ScopedDataFolder folder{dir.path()};
    auto& profile = SceneObject::Create("Data");
    profile.AddComponent<game::Data>();
    // LoadGame runs once per pass, and the profile has to outlive those loads to receive the
    // character.
    platform::SurviveSceneLoads(profile);
    for (bool live : {true, false}) {
        SCOPED_TRACE(live ? "live character" : "still loading");
        LoadGame();
        // A scene without its character stands for a restart pressed before the character exists;
        // the reload must happen all the same.
        if (!live) platform::Destroy(*character.object);
        Step();
        SceneObject::Create("Restart").AddComponent<game::ClickToRestart>().OnClick_Restart();
        Step();
        EXPECT_EQ(platform::SceneManager::GetActiveScene().buildIndex(), 1) << "reloaded";
        if (live) {
            // The live character is parked under the profile object, inactive, and so survives the
            // reload. Exactly one child means that it was neither lost nor duplicated.
            ASSERT_EQ(profile.children().size(), 1u);
            EXPECT_EQ(profile.children().front()->name, "Player");
            EXPECT_FALSE(profile.children().front()->activeSelf());
            // Takes the parked character away so that the next pass starts with an empty profile.
            platform::Destroy(*profile.children().front());
        }
    }
}

}  // namespace
