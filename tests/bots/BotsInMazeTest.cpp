// Bots in a real round: the game scene at difficulty 1 (a 12 x 12 maze with its traps), real
// physics and path-finding. Arrival at the centre, a chase that ends beside a wall, a coin
// fetched down a corridor, and nobody standing still for long.
#include <algorithm>
#include <map>
#include <vector>

#include "EngineFixture.h"
#include "bots/EnemyAI.h"
#include "bots/EnemySpawner.h"
#include "bots/EnemyView.h"
#include "bots/PlayerEscape.h"
#include "content/RoundSetup.h"
#include "content/Scenes.h"
#include "maze/CellScript.h"
#include "maze/MazeGenerator.h"
#include "platform/Objects.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/pathfinding/AIPath.h"
#include "platform/pathfinding/AstarPath.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "player/PlayerHealth.h"
#include "player/PlayerStatus.h"

using namespace platform;
using game::EnemyAI;
using Task = EnemyAI::Task;
using Tasks = EnemyAI::Tasks;

namespace {

// Frame length for the step calls here, so frame limits read as seconds: 300 frames are 10 s, 900
// are 30 s and 3000 are 100 s.
constexpr double kDt = 1.0 / 30;
constexpr uint32_t kWalls = 1u << 8;

class BotsInMaze : public testing_support::EngineTest {
protected:
    // The difficulty has to be set before the scene loads, and the row count at the end confirms
    // that it took effect. A failed assertion here keeps the test body from running, so the tests
    // use both pointers unchecked.
    void SetUp() override {
        EngineTest::SetUp();
        game::TheRoundSetup().difficulty = 1;
        game::RegisterScenes();
        SceneManager::LoadSceneImmediately(game::kGameScene);
        spawner = FindObjectOfType<game::EnemySpawner>();
        ASSERT_TRUE(spawner);
        ASSERT_TRUE(engine.StepUntil([&] { return !spawner->spawned.empty(); }, 900, kDt));
        maze = game::MazeGenerator::FindInScene();
        ASSERT_EQ(maze->mazeRows, 12);
    }
    // The round setup is shared state that outlives the fixture, so difficulty 1 would otherwise
    // carry over into the next test.
    void TearDown() override { game::TheRoundSetup() = game::RoundSetup{}; }

    std::vector<EnemyAI*> Brains() const { return FindObjectsOfType<EnemyAI>(); }

    /// One bot left alone in the maze, immune to traps, the zone and others' abilities.
    EnemyAI& Lone() {
        // Relies on SetUp having waited for a spawn, so that the list has a front. With its
        // listeners gone the death event has no effect, and with the player inactive there is no
        // rival left to chase. The closing frame lets these changes settle.
        auto brains = Brains();
        EnemyAI& ai = *brains.front();
        for (size_t i = 1; i < brains.size(); ++i) Destroy(brains[i]->sceneObject());
        ai.GetComponent<game::PlayerHealth>()->OnDeath.RemoveAllListeners();
        if (SceneObject* player = FindWithTag("Player")) player->SetActive(false);
        Step(1, kDt);
        return ai;
    }
    static Vec2 At(const Component& c) { return c.transform().position().xy(); }
    // Cells count from 1 and the maze is centred on the origin. With 12 columns the integer half
    // is 6, so x = 1 gives -5.5 cell sizes and x = 12 gives 5.5; the origin is the corner shared
    // by the four middle cells.
    Vec2 CellCentre(int x, int y) const {
        const float s = maze->cellSize;
        return {s * (x - 0.5f - maze->mazeColumns / 2), s * (y - 0.5f - maze->mazeRows / 2)};
    }
    /// Puts a bot at `at` facing `towards`, with nothing to do yet.
    static void Place(EnemyAI& ai, Vec2 at, Vec2 towards) {
        ai.transform().SetPosition(at);
        ai.transform().SetUp((towards - at).Normalized());
        ai.TaskQueue.clear();
    }
    /// Steps while watching that the bot never passes through or into a wall.
    bool StepWatching(EnemyAI& ai, const std::function<bool()>& done, int frames) {
        Vec2 last = At(ai);
        for (int i = 0; i < frames; ++i) {
            Step(1, kDt);
            const Vec2 now = At(ai);
            const Vec2 way = now - last;
            // The ray along the step catches a wall jumped over between two frames, which the
            // overlap check at the new position alone would miss. Steps under 0.0001 are too short
            // to give a useful direction.
            if (way.Length() > 1e-4f) {
                EXPECT_FALSE(Physics2D::Raycast(last, way, way.Length(), kWalls).hit)
                    << "crossed a wall from " << last.x << ", " << last.y;
            }
            EXPECT_EQ(Physics2D::OverlapCircle(now, 0.1f, kWalls), nullptr) << "inside a wall";
            last = now;
            if (done()) return true;
        }
        return false;
    }

    game::EnemySpawner* spawner = nullptr;
    game::MazeGenerator* maze = nullptr;
};

TEST_F(BotsInMaze, BotSentToTheCentreArrivesInTimeForItsPathThroughTheCorridors) {
    EnemyAI& ai = Lone();
    ai.EnemyBehavior = EnemyAI::Behaviors::Ignore;
    ai.CollectObjectsLayerMask = 0;  // no detours for coins
    Place(ai, CellCentre(1, 1), CellCentre(1, 2));
    Step(3, kDt);
    ai.TaskQueue = {{Tasks::Walk, Vec2{0, 0}}};
    Step(1, kDt);
    const auto& path = ai.agent->path().vectorPath;
    ASSERT_TRUE(ai.agent->hasPath());
    float length = 0;
    for (size_t i = 1; i < path.size(); ++i) length += Vec2::Distance(path[i - 1], path[i]);
    EXPECT_GT(length, Vec2::Distance(At(ai), {0, 0}) * 1.2f) << "the maze makes it wind";
    const double start = Time::time();
    ASSERT_TRUE(StepWatching(
        ai,
        [&] {
            // The order of the tests matters: front() needs a non-empty list, and std::get throws
            // unless the head holds a Vec2, as a proper Walk does.
            return ai.TaskQueue.empty() || ai.TaskQueue.front().taskType != Tasks::Walk ||
                   std::get<Vec2>(ai.TaskQueue.front().data) != Vec2{0, 0};
        },
        3000));
    const double took = Time::time() - start;
    const double ideal = length / ai.NormalSpeed;
    // For example, a path of 60 units at speed 3 has an ideal of 20 s and passes between 18 s and
    // 27 s. Arriving much sooner would mean that the bot did not follow its path.
    EXPECT_GE(took, 0.9 * ideal);
    EXPECT_LE(took, 1.3 * ideal + 1.0) << "path " << length << " at " << ai.NormalSpeed;
}

TEST_F(BotsInMaze, AChaseToARivalStandingAgainstAWallEnds) {
    EnemyAI& ai = Lone();
    ai.CollectObjectsLayerMask = 0;  // no detours for coins
    // A cell whose up wall stands and whose left neighbour opens into it.
    int cx = -1, cy = -1;
    // x starts at 2 because the left neighbour at x - 1 must exist. Testing cx in both conditions
    // ends both loops at the first match.
    for (int x = 2; x <= 12 && cx < 0; ++x)
        for (int y = 1; y <= 12 && cx < 0; ++y) {
            const auto& s = *maze->CellAt(x, y)->cScript;
            if (s.up && !s.left && !maze->CellAt(x, y)->cScript->hasTrap &&
                !maze->CellAt(x - 1, y)->cScript->hasTrap) {
                cx = x;
                cy = y;
            }
        }
    ASSERT_GT(cx, 0);
    const Vec2 centre = CellCentre(cx, cy);
    const RayHit face = Physics2D::Raycast(centre, {0, 1}, 2, kWalls);
    ASSERT_TRUE(face.hit);
    // The rival's circle has radius 0.25, so backing off 0.26 from the wall face leaves it 0.01
    // clear.
    const Vec2 standing = centre + Vec2{0, face.distance - 0.26f};
    auto* grid = pathfinding::AstarPath::active()->FirstGridGraph();
    ASSERT_FALSE(grid->IsWalkable(grid->NodeAt(standing))) << "the wall's margin blocks its node";

    SceneObject& rival = SceneObject::Create("rival");
    rival.tag = "Player";
    rival.layer = 9;
    rival.transform().SetPosition(standing);
    rival.AddComponent<CircleCollider2D>().SetRadius(0.25f);
    Place(ai, CellCentre(cx - 1, cy), standing);
    ai.agent->canMove = false;
    ASSERT_TRUE(engine.StepUntil(
        [&] { return !ai.TaskQueue.empty() && ai.TaskQueue.front().taskType == Tasks::Chase; }, 10,
        kDt));
    EXPECT_EQ(std::get<Vec2>(ai.TaskQueue.front().data), standing);
    Destroy(rival);  // it walks off; the bot goes to where it stood
    ai.agent->canMove = true;
    // The whole list is searched for this exact task, so a chase pushed back by a newer task still
    // counts as unfinished.
    const Task chase{Tasks::Chase, standing};
    ASSERT_TRUE(StepWatching(
        ai,
        [&] {
            return std::find(ai.TaskQueue.begin(), ai.TaskQueue.end(), chase) == ai.TaskQueue.end();
        },
        300));
    EXPECT_LT(Vec2::Distance(At(ai), standing), 0.2f);
}

TEST_F(BotsInMaze, ACoinSeenDownACorridorIsFetchedAndTheBotWandersOn) {
    EnemyAI& ai = Lone();
    // A dead end with coins in it, and the cell its opening leads to.
    SceneObject* coin = nullptr;
    Vec2 from{}, coinCell{};
    for (SceneObject* c : FindObjectsWithTag("Coin")) {
        const Vec2 p = At(*c->GetComponents<Component>().front());
        // Undoes CellCentre for 12 columns: column 1 has its centre at -5.5 cell sizes, floor
        // gives -6 and adding 7 gives 1. The 7 is half the maze plus one, so it must change with
        // the maze size.
        const int x = static_cast<int>(std::floor(p.x / maze->cellSize)) + 7;
        const int y = static_cast<int>(std::floor(p.y / maze->cellSize)) + 7;
        const auto* cell = maze->CellAt(x, y);
        if (!cell || cell->cScript->hasTrap) continue;
        const auto& s = *cell->cScript;
        const int open = !s.up + !s.down + !s.left + !s.right;
        if (open != 1) continue;
        // Exactly one side is open here, so a single term is non-zero and leads to the cell beyond
        // the opening: with just the left side open, nx is x - 1 and ny is y.
        const int nx = x + (!s.right) - (!s.left), ny = y + (!s.up) - (!s.down);
        if (maze->CellAt(nx, ny)->cScript->hasTrap) continue;
        coin = c;
        coinCell = CellCentre(x, y);
        from = CellCentre(nx, ny) + (CellCentre(nx, ny) - coinCell) * 0.4f;  // down the corridor
        break;
    }
    ASSERT_TRUE(coin) << "the maze has a coin in a plain dead end";
    // Turns null once the coin is destroyed, which is how the wait below notices the pickup.
    Ref<SceneObject> taken = coin;
    const Vec2 coinAt = coin->transform().position().xy();
    Place(ai, from, coinAt);
    ai.agent->canMove = false;
    Step(2, kDt);
    ASSERT_FALSE(ai.TaskQueue.empty());
    EXPECT_EQ(coin->layer, 0) << "claimed";
    ai.agent->canMove = true;
    ASSERT_TRUE(StepWatching(
        ai, [&] { return !taken; }, 300))
        << "fetched";
    ASSERT_TRUE(StepWatching(
        ai, [&] { return Vec2::Distance(At(ai), coinCell) > 3; }, 900))
        << "and off again";
}

TEST_F(BotsInMaze, NoRacingBotStandsStillForTenSecondsUnlessHypnotised) {
    struct Watch {
        Vec2 anchor;
        double since = 0;
    };
    std::map<const SceneObject*, Watch> watch;
    int stuck = 0;
    const double end = Time::time() + 120;
    while (Time::time() < end) {
        Step(1, kDt);
        const double now = Time::time();
        for (EnemyAI* ai : Brains()) {
            const SceneObject* bot = &ai->sceneObject();
            const Vec2 p = At(*ai);
            auto [it, fresh] = watch.try_emplace(bot, Watch{p, now});
            Watch& w = it->second;
            const bool exempt = ai->GetComponent<game::PlayerEscape>()->IsEscaped ||
                                ai->GetComponent<game::PlayerStatus>()->Hypnotized();
            // Distance is taken from the anchor, not from the last frame, so a bot wobbling 0.3 to
            // and fro still counts as standing: anchored at 40 s, it is reported at 50 s. Escaped
            // or hypnotised bots keep restarting their count.
            if (fresh || exempt || Vec2::Distance(p, w.anchor) > 0.5f) {
                w = {p, now};
            } else if (now - w.since >= 10) {
                // Restarting the count after a report avoids a failure on every later frame: a bot
                // stuck for 25 s is reported twice.
                ++stuck;
                ADD_FAILURE() << bot->name << " stood at " << p.x << ", " << p.y << " since "
                              << w.since << " with " << ai->TaskQueue.size() << " tasks, head "
                              << static_cast<int>(ai->TaskQueue.front().taskType);
                w = {p, now};
            }
        }
    }
    EXPECT_EQ(stuck, 0);
}

}  // namespace
