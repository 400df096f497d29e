// The character templates from characters.json: what each carries, how it is wired, and the
// values that are refused at load.
#include "content/Characters.h"

#include <fstream>
#include <set>
#include <tuple>

#include "EngineFixture.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Light2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "player/HypnotazingWave.h"
#include "player/PlayerAbility.h"
#include "player/PlayerControls.h"
#include "player/PlayerDeath.h"
#include "player/PlayerHealth.h"
#include "player/PlayerNewbee.h"
#include "player/PlayerStatus.h"

namespace {

using namespace platform;
using testing_support::EngineTest;

// Instantiates the character templates in the fixture's engine and checks components, tuning
// numbers, ability wiring and the death burst on live objects rather than on the JSON text.
// Build(i) makes one character, counted from 0 in the order of the template list. Raw() parses
// characters.json afresh on each call, so the refusal test can change one value in memory and send
// the result through ContentFile::FromJson to the same loader, leaving the file on disk as it is.
class CharactersTest : public EngineTest {
protected:
    // at() makes an index past the last template throw instead of reading beyond the list.
    SceneObject& Build(size_t i) { return Instantiate(game::CharacterTemplates().at(i)); }
    static nlohmann::json Raw() {
        std::ifstream in(ContentFile::AssetDir() / "content" / "characters.json");
        return nlohmann::json::parse(in);
    }
};

TEST_F(CharactersTest, EveryCharacterCarriesWhatTheSpawnNeeds) {
    const auto templates = game::CharacterTemplates();
    ASSERT_EQ(templates.size(), 4u);
    for (size_t i = 0; i < templates.size(); ++i) {
        SCOPED_TRACE(i);
        SceneObject& c = Instantiate(templates[i]);
        EXPECT_EQ(c.tag, "Player");
        auto* rb = c.GetComponent<Rigidbody2D>();
        ASSERT_TRUE(rb);
        EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
        EXPECT_TRUE(rb->freezeRotation());
        auto* collider = c.GetComponent<CircleCollider2D>();
        ASSERT_TRUE(collider);
        // At the spawn scale a character is 0.4 to 0.6 units across.
        const float across = 2 * collider->radius() * 0.1f;
        // With the factor 0.1 these bounds allow a collider radius from 2 (2 * 2 * 0.1 = 0.4) to 3
        // (2 * 3 * 0.1 = 0.6).
        EXPECT_GE(across, 0.4f);
        EXPECT_LE(across, 0.6f);
        EXPECT_TRUE(c.GetComponent<SpriteRenderer>());
        auto* status = c.GetComponent<game::PlayerStatus>();
        ASSERT_TRUE(status);
        EXPECT_TRUE(status->IsPlayer);
        // The reference must lead to the controls on this same object; another character's would
        // not pass.
        EXPECT_EQ(status->PlayerControls.get(), c.GetComponent<game::PlayerControls>());
        EXPECT_TRUE(c.GetComponent<game::PlayerHealth>());
        EXPECT_TRUE(c.GetComponent<game::PlayerDeath>());
        SceneObject* light = c.FindChild("Point Light");
        ASSERT_TRUE(light);
        // The light starts switched off, so it is looked up through its parent: Find skips
        // inactive objects.
        EXPECT_FALSE(light->activeSelf());
        EXPECT_TRUE(light->GetComponent<Light2D>());
        // Comparing two booleans checks both ways: present on character 0, absent on 1 to 3.
        EXPECT_EQ(c.GetComponent<game::PlayerNewbee>() != nullptr, i == 0);
    }
}

TEST_F(CharactersTest, TheFourPlayDifferentlyAndAnswerTheStickQuickly) {
    // Characters alike in all four values would collapse into one entry, so a final size of 4
    // means every pair differs somewhere. Sharing some of the values is allowed.
    std::set<std::tuple<float, float, int, bool>> distinct;
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        SceneObject& c = Build(i);
        auto* controls = c.GetComponent<game::PlayerControls>();
        auto* rb = c.GetComponent<Rigidbody2D>();
        // The fraction of speed kept per 0.02 s step. Speed settles where the gain of a step,
        // ForceApplied * 0.02 / mass, equals the loss, speed * (1 - r). At r = 1 nothing is lost
        // and the formula divides by zero, so these characters need a rate below 1.
        const float r = controls->dragRate;
        // Steady speed of a full push, and the steps to lose half of any speed.
        const float top = controls->ForceApplied * 0.02f / (rb->mass() * (1 - r));
        // Solves r^n = 0.5 for n. A rate of 0.9 gives about 6.6 steps, or 0.13 s; the limit of
        // 0.25 s is 12.5 steps, which keeps r below about 0.946.
        const float halfLife = std::log(0.5f) / std::log(r);
        EXPECT_GE(top, 1.5f);
        EXPECT_LE(top, 4.f);
        EXPECT_LE(halfLife * 0.02f, 0.25f);  // seconds
        distinct.insert({controls->ForceApplied, r, c.GetComponent<game::PlayerHealth>()->MaxHealth,
                         c.GetComponent<game::PlayerAbility>()->hasAbility});
    }
    EXPECT_EQ(distinct.size(), 4u);
}

TEST_F(CharactersTest, EachAbilityIsWiredToItsButtonEvent) {
    // Character 1 dashes, 2 sprays freeze, 3 sends waves; 0 has none.
    SceneObject& dasher = Build(1);
    Step();
    dasher.GetComponent<game::PlayerAbility>()->UseAbility();
    Step(1, 0.02);
    // No stick is pushed in this test, so the dash is expected to go upwards by itself.
    EXPECT_GT(dasher.GetComponent<Rigidbody2D>()->velocity().y, 1);

    SceneObject& frost = Build(2);
    auto* spray = frost.FindChild("Freeze Spray")->GetComponent<ParticleSystem>();
    EXPECT_FALSE(spray->isPlaying());
    frost.GetComponent<game::PlayerAbility>()->UseAbility();
    // Checked with no step in between: the button event must reach the spray within the UseAbility
    // call.
    EXPECT_TRUE(spray->isPlaying());
    EXPECT_TRUE(spray->collides);
    // Walls, the player and bots: never the triggers of cells, coins, the zone or traps.
    EXPECT_EQ(spray->collisionMask, (1u << 8) | (1u << 9) | (1u << 10));

    SceneObject& hypnotist = Build(3);
    hypnotist.GetComponent<game::PlayerAbility>()->UseAbility();
    auto waves = FindObjectsOfType<game::HypnotazingWave>();
    ASSERT_EQ(waves.size(), 1u);
    EXPECT_EQ(waves[0]->parent.get(), &hypnotist);
    EXPECT_EQ(waves[0]->ObstaclesLayerMask, (1u << 8) | (1u << 9) | (1u << 10));

    SceneObject& scout = Build(0);
    EXPECT_FALSE(scout.GetComponent<game::PlayerAbility>()->hasAbility);
    scout.GetComponent<game::PlayerAbility>()->UseAbility();  // fires an event nobody hears
    EXPECT_FALSE(scout.GetComponent<game::PlayerAbility>()->AbilityAvailable());
}

TEST_F(CharactersTest, ExplosionHangsOnTheDeathNotOnTheHealth) {
    for (bool invulnerable : {false, true}) {
        SCOPED_TRACE(invulnerable);
        SceneObject& c = Build(0);
        auto* boom = c.FindChild("Explosion")->GetComponent<ParticleSystem>();
        if (invulnerable) c.GetComponent<game::PlayerStatus>()->InvulTimerSet(5);
        // The same blow falls in both passes, so the timer set above is the only difference. No
        // step follows, so the burst and the hidden sprite must come about within Damage itself.
        c.GetComponent<game::PlayerHealth>()->Damage(1000);
        // An invulnerable character lives on, and so shows no burst.
        EXPECT_EQ(boom->particleCount() > 0, !invulnerable);
        EXPECT_EQ(c.GetComponent<SpriteRenderer>()->enabled(), invulnerable);
    }
}

TEST_F(CharactersTest, DragRateOutsideItsRangeIsRefusedNamingTheKey) {
    struct Case {
        float dragRate;
        bool accepted;
    };
    // The range includes 1 and 0.0001; the refused 0.00005 and 1.01 lie just outside it, and zero
    // and negative rates are refused too.
    for (Case k : {Case{0.0001f, true}, Case{1, true}, Case{0.00005f, false}, Case{0, false},
                   Case{1.01f, false}, Case{-0.5f, false}}) {
        SCOPED_TRACE(k.dragRate);
        nlohmann::json raw = Raw();
        // Only the third character is altered, so the error has to point at index 2 and not merely
        // at the file.
        raw["characters"][2]["dragRate"] = k.dragRate;
        const ContentFile f = ContentFile::FromJson("characters", raw);
        if (k.accepted) {
            EXPECT_EQ(game::CharacterTemplates(f).size(), 4u);
            continue;
        }
        try {
            game::CharacterTemplates(f);
            // This records a failure without throwing, so the remaining cases still run. An
            // exception of a type other than ContentError is not caught below and fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("characters/2"), std::string::npos) << what;
            EXPECT_NE(what.find("dragRate"), std::string::npos) << what;
        }
    }
}

}  // namespace
