/*
 * Checks how a stored character enters a round, goes back on a restart and is spawned again, with
 * the real character templates and a round built in code. Profile makes the object that keeps a
 * switched-off character copy as its child, MakeRound makes the holder with its camera, button and
 * joystick, and SpawnPlayer joins the two, so Profile has to run first. Looping tests destroy what
 * they made and step the engine before the next pass, or the lookups would meet leftovers. The
 * last test needs no profile and compares the random cell choice with the same draws made by hand.
 */
#include "player/PlayerHolder.h"

#include <set>
#include <string>

#include "../platform/ui/UiFixture.h"
#include "../profile/ProfileFixture.h"
#include "content/Characters.h"
#include "maze/MazeGenerator.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "player/CameraFollow.h"
#include "player/PlayerAbility.h"
#include "player/PlayerControls.h"
#include "player/PlayerDeath.h"
#include "player/PlayerHealth.h"
#include "player/PlayerStatus.h"

namespace {

using namespace testing_support;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

// Game seconds per step, so Step(30, kFrame) lets one second pass.
constexpr double kFrame = 1.0 / 30.0;

/// The round's side of a spawn, built in code: a maze size, a camera, the controls, a holder.
struct Round {
    // Parent of everything in the round: destroying it takes the camera, the canvas and the holder
    // too, as leaving the scene would.
    SceneObject* root = nullptr;
    game::PlayerHolder* holder = nullptr;
    game::CameraFollow* camera = nullptr;
    platform::Button* button = nullptr;
    platform::Joystick* stick = nullptr;
};

class PlayerHolderTest : public ProfileTest {
protected:
    /// The menu's part: the real character templates and the profile object storing `chosen`.
    void Profile(uint32_t chosen = 0) {
        // Made before the profile object, whose creation already copies a character from these
        // templates.
        SceneObject::Create("Characters").AddComponent<game::CharactersContainer>().Characters =
            game::CharacterTemplates();
        profile = &platform::Instantiate(
            ProfileObject(testing_support::Profile(0, chosen, {true, true, true, true})));
        platform::SurviveSceneLoads(*profile);
        // The save file the first profile wrote would pick its own character: choose again.
        auto* data = profile->GetComponent<game::Data>();
        data->Character = chosen;
        // Swaps the stored copy within the call, so Stored() gives the chosen character without a
        // step in between.
        data->LoadCharacter();
    }
    // The pointers in the result are not owned. They are valid until root is destroyed, so a test
    // that goes on to another round has to use the new Round.
    Round MakeRound(int rows = 12, int columns = 12) {
        Round r;
        r.root = &SceneObject::Create("Round");
        auto& maze =
            SceneObject::Create("MazeGenerator", r.root).AddComponent<game::MazeGenerator>();
        maze.mazeRows = rows;
        maze.mazeColumns = columns;
        // With cells of 2 units a spawn point lies at 2 * cell + 1, which is why the tests expect
        // odd coordinates.
        maze.cellSize = 2;
        auto& cam = SceneObject::Create("Main Camera", r.root);
        // Away from the origin on purpose: a spawn at (3, -5) has to leave the camera at (4, -3,
        // -10), and a camera placed right on the character would fail the check.
        cam.transform().SetLocalPosition({1, 2, -10});
        cam.AddComponent<platform::Camera>();
        r.camera = &cam.AddComponent<game::CameraFollow>();
        auto& canvas = SceneObject::Create("Canvas", r.root);
        canvas.AddComponent<platform::Canvas>();
        auto& b = SceneObject::Create("Ability Button", &canvas);
        // The button covers x from 200 to 400 and the joystick below from -450 to -150. They do
        // not overlap, so a press on the button's centre cannot land on the stick.
        b.AddComponent<platform::RectTransform>().Set(platform::anchor::kCenter, {300, -700},
                                                      {200, 200});
        r.button = &b.AddComponent<platform::Button>();
        auto& j = SceneObject::Create("Joystick", &canvas);
        j.AddComponent<platform::RectTransform>().Set(platform::anchor::kCenter, {-300, -700},
                                                      {300, 300});
        r.stick = &j.AddComponent<platform::Joystick>();
        r.holder = &SceneObject::Create("PlayerHolder", r.root).AddComponent<game::PlayerHolder>();
        // Set before SpawnPlayer runs, which moves the camera, shows or hides the button and hands
        // the joystick to the controls.
        r.holder->Camera = r.camera;
        r.holder->AbilityButton = r.button;
        r.holder->Joystick = r.stick;
        return r;
    }
    // The stored copy is the profile's first child. Gives null when there is no child, but profile
    // itself has to be set.
    SceneObject* Stored() const {
        return profile->children().empty() ? nullptr : profile->children().front().get();
    }
    /// A press and release on the ability button, as a finger gives it.
    void ClickButton(const Round& r) {
        // The rectangle is in canvas units and the pointer in screen units, hence the conversion
        // before the press.
        Vec2 at = platform::RectTransform::CanvasRect(r.button->sceneObject()).center();
        platform::Input::PressPointer(platform::Canvas::CanvasToScreen(at));
        // Press and release get a frame each, so that the canvas sees the pointer down before it
        // sees it up.
        Step(1, kFrame);
        platform::Input::ReleasePointer();
        Step(1, kFrame);
    }

    // Not owned. After the object is destroyed this still holds the old address until Profile runs
    // again or the test clears it.
    SceneObject* profile = nullptr;
};

// The spawn uses the stored object itself and not a new copy: the pointer read before the call is
// the one player() returns, and the checks on c rely on that.
TEST_F(PlayerHolderTest, SpawnWiresTheStoredCharacterIntoTheRound) {
    for (uint32_t character = 0; character < 4; ++character) {
        SCOPED_TRACE(character);
        Profile(character);
        Round r = MakeRound();
        SceneObject* c = Stored();
        ASSERT_TRUE(c);
        EXPECT_FALSE(c->activeSelf());
        r.holder->SpawnPlayer();

        ASSERT_EQ(r.holder->player(), c);
        EXPECT_TRUE(c->activeInHierarchy());
        EXPECT_EQ(c->tag, "Player");
        EXPECT_EQ(c->name, "Player");
        EXPECT_EQ(c->layer, 9);
        auto* sprite = c->GetComponent<platform::SpriteRenderer>();
        EXPECT_EQ(sprite->sortingLayer, "Player");
        EXPECT_EQ(sprite->maskInteraction, platform::SpriteMaskInteraction::None);
        auto* controls = c->GetComponent<game::PlayerControls>();
        EXPECT_TRUE(controls->enabled());
        EXPECT_TRUE(c->GetComponent<platform::Rigidbody2D>()->simulated());
        EXPECT_EQ(c->transform().localScale(), (Vec3{0.1f, 0.1f, 1}));
        EXPECT_EQ(c->transform().rotationZ(), 0);
        const Vec3 at = c->transform().position();
        // Coordinates are whole numbers such as 3 or -7, so the cast loses nothing. The abs is
        // needed because -7 % 2 is -1 in C++.
        EXPECT_EQ(std::abs(static_cast<int>(at.x)) % 2, 1);
        EXPECT_EQ(std::abs(static_cast<int>(at.y)) % 2, 1);
        // A translation of the camera by the character's position.
        EXPECT_EQ(r.camera->transform().position(), (Vec3{1 + at.x, 2 + at.y, -10}));
        EXPECT_EQ(controls->joystick.get(), r.stick);
        EXPECT_EQ(controls->MainCamera.get(), r.camera);
        ASSERT_TRUE(c->FindChild("Point Light"));
        EXPECT_TRUE(c->FindChild("Point Light")->activeSelf());
        auto* ability = c->GetComponent<game::PlayerAbility>();
        // The button is shown just for characters that have an ability to use.
        EXPECT_EQ(r.button->sceneObject().activeSelf(), ability->hasAbility);
        EXPECT_EQ(ability->hasAbility, character != 0);  // the beginner's has none
        if (ability->hasAbility) {
            ClickButton(r);
            // The click went through the button's listener to the ability, which is now cooling
            // down.
            EXPECT_FALSE(ability->AbilityAvailable());
        }
        // A character without an ability still gets the button's listener.
        EXPECT_EQ(r.button->onClick.ListenerCount(), 1);

        // Destroyed objects are gone after the step, so the next pass can create and find its own
        // Characters and profile.
        platform::Destroy(*profile);
        platform::Destroy(*r.root);
        platform::Destroy(*platform::Find("Characters"));
        Step();
    }
}

// One character object serves round after round, so whatever an effect changed would carry over.
// Each pass restarts with one effect or a death behind it and expects the next spawn to show none
// of it.
TEST_F(PlayerHolderTest, RestartedMidEffectsOrAfterDeathSpawnsWhole) {
    const char* cases[] = {"freeze", "hypnosis", "cooldown", "death"};
    for (const char* what : cases) {
        SCOPED_TRACE(what);
        // Character 1 has an ability, which the cooldown case needs.
        Profile(1);
        Round r = MakeRound();
        r.holder->SpawnPlayer();
        SceneObject* c = r.holder->player();
        auto* controls = c->GetComponent<game::PlayerControls>();
        auto* status = c->GetComponent<game::PlayerStatus>();
        auto* health = c->GetComponent<game::PlayerHealth>();
        auto* ability = c->GetComponent<game::PlayerAbility>();
        // Read before any effect starts, so it is the full force that the later checks compare
        // with.
        const float force = controls->ForceApplied;
        Step(1, kFrame);
        const std::string w = what;
        if (w == "freeze") status->Freeze(10, 0.3f);
        if (w == "hypnosis") status->Hypnotize(10);
        if (w == "cooldown") ability->UseAbility();
        if (w == "death") health->Damage(1000);
        // One second passes, so the freeze and the hypnosis of 10 seconds are both still running
        // when Restart is called.
        Step(30, kFrame);

        // Has to come before the round is destroyed: it puts the character back under the profile,
        // switched off, where the next round's holder finds it.
        r.holder->Restart();
        EXPECT_EQ(Stored(), c);
        EXPECT_FALSE(c->activeSelf());
        platform::Destroy(*r.root);
        Step(1, kFrame);

        Round next = MakeRound();
        next.holder->SpawnPlayer();
        ASSERT_EQ(next.holder->player(), c);
        // Compared with a tolerance, since a freeze multiplies the force by 0.3 and later divides
        // it back, which floats need not undo exactly.
        EXPECT_NEAR(controls->ForceApplied, force, 1e-4);
        EXPECT_TRUE(controls->CanMove);
        EXPECT_TRUE(controls->enabled());
        EXPECT_FALSE(status->Frozen());
        EXPECT_FALSE(status->Hypnotized());
        EXPECT_TRUE(ability->AbilityAvailable());
        EXPECT_TRUE(c->GetComponent<platform::SpriteRenderer>()->enabled());
        EXPECT_TRUE(c->GetComponent<platform::CircleCollider2D>()->enabled());
        EXPECT_TRUE(c->GetComponent<platform::Rigidbody2D>()->simulated());
        EXPECT_TRUE(health->enabled());
        EXPECT_EQ(health->Health(), health->MaxHealth);
        // Whole means it steers and dies again like a fresh one.
        Step(5, kFrame);
        EXPECT_NEAR(controls->ForceApplied, force, 1e-4);
        int deaths = 0;
        c->GetComponent<game::PlayerDeath>()->m_OnPlayerDeath.AddListener(*next.root,
                                                                          [&] { ++deaths; });
        // In the death case this is the second death of the same object, so it is reported only if
        // the first one left no trace.
        health->Damage(1000);
        EXPECT_EQ(deaths, 1);

        platform::Destroy(*profile);
        platform::Destroy(*next.root);
        platform::Destroy(*platform::Find("Characters"));
        Step();
    }
}

// The character outlives the round, and so do the listeners on its events. Each is added together
// with an object of its round and is skipped once that object is gone; otherwise the old overlay
// would hear a death in the second round.
TEST_F(PlayerHolderTest, ListenersOfAGoneRoundAreSkippedAfterARestart) {
    Profile(1);
    Round first = MakeRound();
    first.holder->SpawnPlayer();
    SceneObject* c = first.holder->player();
    auto* death = c->GetComponent<game::PlayerDeath>();
    auto* ability = c->GetComponent<game::PlayerAbility>();
    // Stand-in for the death overlay: an object of the round hears the death.
    auto& overlay = SceneObject::Create("Overlay", first.root);
    int firstHeard = 0;
    death->m_OnPlayerDeath.AddListener(overlay, [&] { ++firstHeard; });
    first.holder->Restart();
    platform::Destroy(*first.root);
    Step(1, kFrame);

    Round second = MakeRound();
    second.holder->SpawnPlayer();
    auto& overlay2 = SceneObject::Create("Overlay", second.root);
    int secondHeard = 0;
    // The same event object as before, because the second round spawned the same character.
    death->m_OnPlayerDeath.AddListener(overlay2, [&] { ++secondHeard; });
    int uses = 0;
    ability->OnButtonClicked.AddListener(*second.root, [&] { ++uses; });
    ClickButton(second);
    EXPECT_EQ(uses, 1);  // one listener on the new button, none left on the old
    death->DeathImmediate();
    EXPECT_EQ(firstHeard, 0);
    EXPECT_EQ(secondHeard, 1);
}

// Two ways to have nothing: no profile object at all, and a profile whose only child was taken
// away.
TEST_F(PlayerHolderTest, NothingToSpawnLogsAnErrorAndSpawnsNothing) {
    for (bool withProfile : {false, true}) {
        SCOPED_TRACE(withProfile);
        // Made anew in each pass, so the expected count of 1 covers that pass alone.
        platform::LogCapture logs;
        if (withProfile) {
            Profile(0);
            // Moves the copy out from under the profile, which then has no child to spawn.
            Stored()->transform().SetParent(static_cast<SceneObject*>(nullptr), false);
        }
        Round r = MakeRound();
        r.holder->SpawnPlayer();
        EXPECT_EQ(r.holder->player(), nullptr);
        EXPECT_EQ(logs.Count(platform::LogLevel::Error, "SpawnPlayer"), 1);
        platform::Destroy(*r.root);
        // The pass without a profile comes first, when the pointer is still null.
        if (profile) platform::Destroy(*profile);
        profile = nullptr;
        if (auto* chars = platform::Find("Characters")) platform::Destroy(*chars);
        Step();
    }
}

// Repeats the draws by hand from the same seed, so a changed order or an extra draw fails. With 10
// columns Range(1, 5) gives 1 to 4, as the upper end is left out; a cell of 4 becomes 2 * 4 + 1 =
// 9, and a first value below 0.5 makes it -9.
TEST_F(PlayerHolderTest, RandomSpawnDrawsSignThenCellForXThenForY) {
    struct Case {
        int rows, columns;
        std::set<int> xs, ys;
    };
    // Halving is integer division, so 5 by 11 reaches the same points as 4 by 10. Four rows leave
    // Range(1, 2), which can only give 1, hence y is 3 or -3. The cell index starts at 1, so 1 and
    // -1 do not occur.
    const Case cases[] = {
        {4, 10, {-9, -7, -5, -3, 3, 5, 7, 9}, {-3, 3}},
        {5, 11, {-9, -7, -5, -3, 3, 5, 7, 9}, {-3, 3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.rows << " rows, " << k.columns << " columns");
        Round r = MakeRound(k.rows, k.columns);
        std::set<int> xs, ys;
        // Enough seeds for all eight x values to turn up, which the set comparison after the loop
        // needs. The seeds are fixed, so every run draws the same.
        for (uint64_t seed = 1; seed <= 400; ++seed) {
            platform::Random::InitState(seed);
            const float u1 = platform::Random::Value();
            const int a = platform::Random::Range(1, k.columns / 2);
            const float u2 = platform::Random::Value();
            const int b = platform::Random::Range(1, k.rows / 2);
            const Vec3 expected{(2 * a + 1) * (u1 < 0.5f ? -1.f : 1.f),
                                (2 * b + 1) * (u2 < 0.5f ? -1.f : 1.f), 0};
            // Back to the same seed, or the holder would continue the sequence where the hand-made
            // draws stopped.
            platform::Random::InitState(seed);
            const Vec3 got = r.holder->RandomSpawn();
            ASSERT_EQ(got, expected) << "seed " << seed;
            xs.insert(static_cast<int>(got.x));
            ys.insert(static_cast<int>(got.y));
        }
        EXPECT_EQ(xs, k.xs);
        EXPECT_EQ(ys, k.ys);
        platform::Destroy(*r.root);
        Step();
    }
}

}  // namespace
