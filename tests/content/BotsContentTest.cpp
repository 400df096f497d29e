// The bots' content: the nickname pool, the roster per difficulty and what the bot template
// must hold for the brain, the eyes and the agent to work together.
#include <fstream>
#include <set>
#include <string>

#include "EngineFixture.h"
#include "bots/Enemy.h"
#include "bots/EnemyAI.h"
#include "bots/EnemyDeath.h"
#include "bots/EnemyDestinationSetter.h"
#include "bots/EnemyView.h"
#include "bots/PlayerEscape.h"
#include "content/Bots.h"
#include "content/Characters.h"
#include "platform/Content.h"
#include "platform/Objects.h"
#include "platform/pathfinding/AIDestinationSetter.h"
#include "platform/pathfinding/AIPath.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "player/PlayerAbility.h"
#include "player/PlayerDash.h"
#include "player/PlayerFreeze.h"
#include "player/PlayerHypnotize.h"
#include "player/PlayerStatus.h"

using namespace platform;
using game::EnemyAI;

namespace {

// Checks the bots' content against the code that reads it, from plain values up to finished bots.
// The first tests need no running engine: they load the file, measure the names against the list's
// layout, read the roster over a range of difficulties and feed in broken rosters made in memory.
// The later ones use the engine fixture to instantiate what MakeBotTemplate returns and inspect
// how the components refer to one another.
TEST(BotsContent, NickNamesAreManyDistinctAndFitTheListColumn) {
    const ContentFile f = ContentFile::Load("bots");
    const auto names = f.Get<std::vector<std::string>>("nickNames");
    EXPECT_GE(names.size(), 40u);
    // A set drops duplicates, so equal sizes mean that no name occurs twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    const float fontSize = f.Get<float>("loadingList/fontSize");
    const float column = f.Get<float>("loadingList/columnWidth");
    const float scale = f.Get<float>("loadingList/scale");
    EXPECT_EQ(column, 150.f) << "the list places its columns 150 apart";
    EXPECT_GE(fontSize * scale, 32.f) << "readable on a phone: canvas pixels of 1920";
    // DejaVu Sans averages about 0.62 em a letter in mixed case; keep a margin in the column.
    for (const auto& n : names) {
        EXPECT_FALSE(n.empty());
        // The limit is 140 units, the column less a margin of 10. At a font size of 20, for
        // example, a letter takes 12.4, so 11 letters fit (136.4) and 12 do not (148.8). size()
        // counts bytes, so a name with non-ASCII letters is judged wider than it is.
        EXPECT_LE(static_cast<float>(n.size()) * fontSize * 0.62f, column - 10) << n;
    }
}

TEST(BotsContent, EveryDifficultyMixesBehavioursAndAbilitiesUnderTwentySevenBots) {
    const ContentFile f = ContentFile::Load("bots");
    // The range runs far past difficulty 3, where the field is full, so that difficulties without
    // an entry of their own are covered as well.
    for (int d = 0; d <= 30; ++d) {
        SCOPED_TRACE(d);
        int total = 0;
        std::set<EnemyAI::Behaviors> behaviours;
        std::set<std::string> abilities;
        for (const auto& e : game::ReadRoster(f, d)) {
            total += e.count;
            // An entry with a count of 0 puts no bot in the round, so it must not count towards
            // the mix.
            if (e.count > 0) {
                behaviours.insert(e.behaviour);
                abilities.insert(e.ability);
            }
        }
        EXPECT_LE(total, 27);
        EXPECT_GT(total, 0);
        EXPECT_EQ(behaviours.count(EnemyAI::Behaviors::Agressive), 1u);
        EXPECT_EQ(behaviours.count(EnemyAI::Behaviors::Ignore), 1u);
        EXPECT_EQ(abilities.size(), 3u);
        // BotTemplates gives one template per bot, not one per roster entry: entries with counts
        // of 4 and 3 yield seven.
        EXPECT_EQ(static_cast<int>(game::BotTemplates(f, d).size()), total);
    }
    EXPECT_EQ(game::BotTemplates(f, 4).size(), 26u) << "the full field from difficulty 3 on";
}

TEST(BotsContent, BadRostersNameTheFileAndKey) {
    const ContentFile base = ContentFile::Load("bots");
    // Each roster maps a difficulty to a list of entries. nlohmann::json turns a braced list of
    // string-first pairs into an object and other lists into arrays, hence the extra pair of
    // braces round a single entry. The path roster/0/0/behaviour therefore means difficulty 0,
    // entry 0, key behaviour. The last roster starts at difficulty 2 and so has nothing to offer
    // for difficulty 0.
    struct Case {
        nlohmann::json roster;
        std::string message;
    } cases[] = {
        {{{"0", {{{"behaviour", "Coward"}, {"ability", "dash"}, {"count", 1}}}}},
         "roster/0/0/behaviour"},
        {{{"0", {{{"behaviour", "Ignore"}, {"ability", "teleport"}, {"count", 1}}}}}, "teleport"},
        {{{"0", {{{"behaviour", "Ignore"}, {"ability", "dash"}, {"count", 28}}}}}, "at most 27"},
        {{{"2", {{{"behaviour", "Ignore"}, {"ability", "dash"}, {"count", 1}}}}}, "difficulty 0"},
    };
    for (const Case& c : cases) {
        // Starting from the real file and replacing just the roster keeps the other keys intact,
        // so an error points to the roster.
        nlohmann::json j =
            nlohmann::json::parse(std::ifstream(ContentFile::AssetDir() / "content/bots.json"));
        j["roster"] = c.roster;
        const ContentFile f = ContentFile::FromJson("bots", j);
        try {
            game::ReadRoster(f, 0);
            // Reached only when ReadRoster returns normally; without it an accepted bad roster
            // would pass the test unnoticed.
            ADD_FAILURE() << "accepted " << c.message;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("bots"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

class BotTemplateTest : public testing_support::EngineTest {};

TEST_F(BotTemplateTest, BotsSeeWallsRivalsAndCoinsAndWalkFacingAhead) {
    const ContentFile f = ContentFile::Load("bots");
    struct Case {
        const char* ability;
    } cases[] = {{"dash"}, {"freeze"}, {"hypnotize"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ability);
        // Each ability gets its own bot, as the template adds a different ability component for
        // each.
        SceneObject& bot =
            Instantiate(game::MakeBotTemplate(f, EnemyAI::Behaviors::Ignore, c.ability, 3));
        EXPECT_EQ(bot.tag, "Enemy");
        EXPECT_EQ(bot.layer, 10);
        ASSERT_NE(bot.GetComponent<CircleCollider2D>(), nullptr);
        auto& ai = *bot.GetComponent<EnemyAI>();
        auto& view = *bot.GetComponent<game::EnemyView>();
        EXPECT_EQ(ai.view.get(), &view);
        // The bot's own layer, 10, is part of the mask, which is how bots come to see one another.
        EXPECT_EQ(view.ObjectsLayerMask, (1u << 8) | (1u << 9) | (1u << 10) | (1u << 11))
            << "walls, the player, bots and coins: never the cells' or the zone's triggers";
        EXPECT_EQ(ai.CollectObjectsLayerMask & 1u, 0u) << "claimed coins are not coins";
        EXPECT_NE(ai.CollectObjectsLayerMask & (1u << 11), 0u);
        EXPECT_GT(view.distance, 2 * ai.useAbilityRadius) << "else no bot ever chases";
        EXPECT_EQ(ai.EnemyBehavior, EnemyAI::Behaviors::Ignore);
        auto& agent = *bot.GetComponent<pathfinding::AIPath>();
        EXPECT_EQ(ai.agent.get(), &agent);
        EXPECT_LT(agent.endReachedDistance, 0.2f);
        EXPECT_TRUE(agent.enableRotation);
        EXPECT_EQ(ai.NormalSpeed, agent.maxSpeed);
        // The follower and the destination setter share one marker, detached from the bot.
        auto& follower = *bot.GetComponent<pathfinding::AIDestinationSetter>();
        auto& setter = *bot.GetComponent<game::EnemyDestinationSetter>();
        ASSERT_TRUE(setter.target);
        // Comparing the raw pointers proves that both hold the same object, not two markers at the
        // same place. If they differed, moving the setter's marker would not steer the follower.
        EXPECT_EQ(follower.target.get(), setter.target.get());
        // A marker parented to the bot would move along with it, and the bot could never reach it.
        EXPECT_EQ(setter.target->parent(), nullptr);
        EXPECT_EQ(bot.GetComponent<game::PlayerStatus>()->agent.get(), &agent);
        ASSERT_TRUE(ai.PlayerAbility);
        // With no listener a click would do nothing, and with two the ability would be triggered
        // twice.
        EXPECT_EQ(ai.PlayerAbility->OnButtonClicked.ListenerCount(), 1);
        EXPECT_EQ(ai.abilityName, c.ability);
        const bool dash = bot.GetComponent<game::PlayerDash>() != nullptr;
        const bool freeze = bot.GetComponent<game::PlayerFreeze>() != nullptr;
        const bool hypnotize = bot.GetComponent<game::PlayerHypnotize>() != nullptr;
        // The bools add up as integers, so 1 means exactly one ability component, whichever it is.
        EXPECT_EQ(dash + freeze + hypnotize, 1);
        EXPECT_EQ(ai.PlayerAbility->abilityCooldown,
                  f.Get<float>(std::string("abilities/") + c.ability + "/cooldown"));
        if (hypnotize) {
            // The player's ability code with the bots' values; a bot's waves stay in the dark.
            SceneObject& wave =
                Instantiate(bot.GetComponent<game::PlayerHypnotize>()->wawesTemplate);
            // VisibleInsideMask draws a sprite only where a sprite mask covers it, while None,
            // expected of the player's wave below, ignores masks.
            EXPECT_EQ(wave.GetComponent<platform::SpriteRenderer>()->maskInteraction,
                      platform::SpriteMaskInteraction::VisibleInsideMask);
            SceneObject& playersWave = Instantiate(game::AbilityContent::Load().waveTemplate());
            EXPECT_EQ(playersWave.GetComponent<platform::SpriteRenderer>()->maskInteraction,
                      platform::SpriteMaskInteraction::None);
            Destroy(wave);
            Destroy(playersWave);
        }
        EXPECT_TRUE(bot.GetComponent<game::Enemy>()->NickNameLabel);
        EXPECT_TRUE(bot.GetComponent<game::EnemyDeath>()->ParticleSystem);
        EXPECT_NE(bot.GetComponent<game::PlayerEscape>(), nullptr);
        // The step after Destroy lets this bot go before the next ability's bot is built.
        Destroy(bot);
        Step();
    }
}

TEST_F(BotTemplateTest, TheNameStaysUprightAboveTheBot) {
    const ContentFile f = ContentFile::Load("bots");
    // Spawning away from the origin makes a mix-up of local and world positions show in the checks
    // below.
    SceneObject& bot =
        Instantiate(game::MakeBotTemplate(f, EnemyAI::Behaviors::Agressive, "dash", 0), {3, 4});
    bot.GetComponent<game::Enemy>()->SetNickName("Rex");
    // A label that simply turned with the bot would swing from above it to below: at 135 degrees
    // the up direction becomes about (-0.71, -0.71). The step that follows gives the bot a frame
    // to put the label right.
    bot.transform().SetRotationZ(135);
    Step();
    const auto& label = bot.GetComponent<game::Enemy>()->NickNameLabel->transform();
    EXPECT_EQ(bot.GetComponent<game::Enemy>()->NickNameLabel->text, "Rex");
    EXPECT_NEAR(label.rotationZ(), 0.f, 1e-4f);
    EXPECT_NEAR(label.position().x, bot.transform().position().x, 1e-4f);
    // The label must stand above the bot in world space by more than 0.3, whatever way the bot
    // faces.
    EXPECT_GT(label.position().y, bot.transform().position().y + 0.3f);
}

}  // namespace
