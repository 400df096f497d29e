// The spawner: every bot in one frame on a cell centre with its own listed name, the `test`
// pool, pools that run dry, deaths relayed with the name.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "bots/Enemy.h"
#include "bots/EnemyDeath.h"
#include "bots/EnemySpawner.h"
#include "bots/LoadingPlayerList.h"
#include "maze/MazeGenerator.h"
#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"

using namespace platform;
using game::Enemy;
using game::EnemyDeath;
using game::EnemySpawner;

namespace {

// The label reference is set inside the template, and each copy must end up pointing at its own
// label. The naming test relies on this when it compares label text with NickName bot by bot.
Template BotTemplate() {
    return Template("bot", [](SceneObject& root) {
        root.tag = "Enemy";
        auto& label = SceneObject::Create("label", &root).AddComponent<Text>();
        root.AddComponent<Enemy>().NickNameLabel = label;
        root.AddComponent<EnemyDeath>();
    });
}

class Spawning : public testing_support::EngineTest {
protected:
    // GoogleTest builds a new fixture for each test, so every test gets its own maze, list and
    // spawner. The constructor body runs before SetUp().
    Spawning() {
        maze = &SceneObject::Create("maze").AddComponent<game::MazeGenerator>();
        maze->mazeRows = 4;
        maze->mazeColumns = 6;
        maze->cellSize = 2;
        auto& listObject = SceneObject::Create("list");
        list = &listObject.AddComponent<game::LoadingPlayerList>();
        // A routine left running could change UsedNickNames behind a test's back and upset the
        // exact counts.
        list->StopAllRoutines();  // the tests fill it by hand
        spawner = &SceneObject::Create("spawner").AddComponent<EnemySpawner>();
        spawner->mazeGenerator = maze;
        spawner->LoadingPlayerList = list;
    }
    // Searches the scene instead of reading spawner->spawned, so the tests count the bots that
    // really exist. The pointers hold only until those bots are destroyed.
    std::vector<SceneObject*> Bots() const {
        std::vector<SceneObject*> out;
        for (auto* e : FindObjectsOfType<Enemy>()) out.push_back(&e->sceneObject());
        return out;
    }

    // Plain pointers to components that belong to their scene objects; the fixture does not free
    // them.
    game::MazeGenerator* maze;
    game::LoadingPlayerList* list;
    EnemySpawner* spawner;
};

TEST_F(Spawning, EnemySpawner_FiveBotsInOneFrameWithDistinctListedNames) {
    list->UsedNickNames = {"a", "b", "c", "d", "e", "f", "g"};
    // One bot is made per template entry, so the length of this vector sets how many are asked
    // for.
    spawner->EnemyTemplates.assign(5, BotTemplate());
    spawner->SpawnEnemy();
    const auto bots = Bots();  // made within the call, before any frame ran
    ASSERT_EQ(bots.size(), 5u);
    // A set drops duplicates, so five entries at the end prove five different names.
    std::set<std::string> names;
    for (SceneObject* bot : bots) {
        const auto& enemy = *bot->GetComponent<Enemy>();
        names.insert(enemy.NickName);
        EXPECT_EQ(enemy.NickNameLabel->text, enemy.NickName);
        EXPECT_EQ(bot->GetComponent<EnemyDeath>()->EnemySpawner.get(), spawner);
        // The centre of a cell of the 6 x 4 maze of 2-unit cells: odd whole numbers.
        const Vec3 p = bot->transform().position();
        // Columns give (column - 2.5) * 2, from -5 to 5, and rows (row - 1.5) * 2, from -3 to 3,
        // in steps of 2. These are exact in float, so no tolerance is needed.
        EXPECT_EQ(std::fmod(std::fabs(p.x), 2.f), 1.f);
        EXPECT_EQ(std::fmod(std::fabs(p.y), 2.f), 1.f);
        EXPECT_LE(std::fabs(p.x), 5.f);
        EXPECT_LE(std::fabs(p.y), 3.f);
        EXPECT_EQ(bot->parent(), nullptr);
    }
    EXPECT_EQ(names.size(), 5u);
    EXPECT_EQ(list->UsedNickNames.size(), 2u) << "names given out leave the very list";
    // No name may be both given out and still listed; with the next check, every bot's name came
    // from the list.
    for (const auto& left : list->UsedNickNames) EXPECT_EQ(names.count(left), 0u);
    for (const auto& n : names) EXPECT_TRUE(std::string("abcdefg").find(n) != std::string::npos);
    ASSERT_EQ(spawner->spawned.size(), 5u);
}

TEST_F(Spawning, EnemySpawner_TestNamesAndPoolsThatRunDry) {
    // Each case asks for three bots. With `test` on, names come from `nicks` and the list stays
    // untouched, even when `nicks` is empty: the last case makes no bot though "x" is listed. With
    // it off, two listed names make two bots and the list ends empty.
    struct Case {
        bool test;
        std::vector<std::string> listed, nicks;
        int bots;
        std::vector<std::string> listedAfter;
    } cases[] = {
        {true, {"x", "y"}, {"t1", "t2", "t3"}, 3, {"x", "y"}},
        {false, {"a", "b"}, {}, 2, {}},
        {false, {}, {}, 0, {}},
        {true, {"x"}, {}, 0, {"x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "test " << c.test << " listed " << c.listed.size());
        // A new capture for each case, so errors from an earlier one are not counted again.
        LogCapture capture;
        list->UsedNickNames = c.listed;
        spawner->test = c.test;
        spawner->nicks = c.nicks;
        spawner->EnemyTemplates.assign(3, BotTemplate());
        spawner->SpawnEnemy();
        const auto bots = Bots();
        EXPECT_EQ(static_cast<int>(bots.size()), c.bots);
        EXPECT_EQ(list->UsedNickNames, c.listedAfter);
        if (c.test) {
            for (SceneObject* bot : bots) EXPECT_EQ(bot->GetComponent<Enemy>()->NickName[0], 't');
        }
        // One error per call, however many bots go without: the second case is one name short, the
        // third three, and both log once.
        EXPECT_EQ(capture.Count(LogLevel::Error, "no nickname left"), c.bots < 3 ? 1 : 0);
        for (SceneObject* bot : bots) Destroy(*bot);
        // Lets the destroyed bots leave the scene, or the next case would count them as its own.
        Step();
    }
}

TEST_F(Spawning, EnemyDeath_ReportsOnceLeavesItsEffectAndSceneBotsStaySilent) {
    int deaths = 0, botEvents = 0;
    spawner->newDeath.AddListener([&] { ++deaths; });
    list->UsedNickNames = {"Rex"};
    Template withEffect("bot", [](SceneObject& root) {
        root.AddComponent<Enemy>();
        auto& effect = SceneObject::Create("effect", &root);
        // Off the bot's origin, so an effect that lost its world position on detaching would show
        // up in the comparison below.
        effect.transform().SetLocalPosition({0.5f, 0, 0});
        root.AddComponent<EnemyDeath>().ParticleSystem = effect;
    });
    spawner->EnemyTemplates = {withEffect};
    spawner->SpawnEnemy();
    SceneObject& bot = *Bots().front();
    // A Ref tests false once its object is destroyed, so it can be asked after the frame ends,
    // when the plain reference `bot` may no longer be used.
    Ref<SceneObject> alive = bot;
    auto& death = *bot.GetComponent<EnemyDeath>();
    death.OnEnemyDeath.AddListener([&] { ++botEvents; });
    // Taken before the death, as the component holding this reference goes with the bot.
    Ref<SceneObject> effect = death.ParticleSystem;
    const Vec3 effectAt = effect->transform().position();

    death.Death();
    death.Death();  // two traps in one step
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(botEvents, 1);
    EXPECT_EQ(spawner->lastDied, "Rex");
    // Read before Step(), while the component still exists.
    EXPECT_TRUE(death.IsDead());
    Step();
    EXPECT_FALSE(alive) << "gone at the end of the frame";
    ASSERT_TRUE(effect) << "the effect stays to play out";
    EXPECT_EQ(effect->parent(), nullptr);
    EXPECT_EQ(effect->transform().position(), effectAt);
    // The spawner's record outlives the bot it describes.
    EXPECT_TRUE(spawner->spawned.front().died);

    // Placed by a scene, with no spawner: it dies, telling nobody.
    Instantiate(BotTemplate()).GetComponent<EnemyDeath>()->Death();
    Step();
    // Still the one death from before: the spawner heard nothing of the second bot.
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(Bots().empty());
}

TEST_F(Spawning, EnemySpawner_TracksItsBotsEveryHalfSecond) {
    list->UsedNickNames = {"a"};
    spawner->EnemyTemplates = {BotTemplate()};
    spawner->SpawnEnemy();
    // Samples half a second apart over two seconds make four or five, depending on whether the one
    // at the very end falls inside the run.
    Step(60, 1.0 / 30);  // two seconds
    const auto& track = spawner->spawned.front().track;
    ASSERT_GE(track.size(), 4u);
    ASSERT_LE(track.size(), 5u);
    // Element 0 of a sample is its time and element 1 its x; the first sample is taken where the
    // bot spawned.
    EXPECT_NEAR(track[1][0] - track[0][0], 0.5f, 1e-4f);
    EXPECT_EQ(track[0][1], spawner->spawned.front().spawn.x);
}

}  // namespace
