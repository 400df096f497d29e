/*
 * Places one bot per template in the maze, names it from a shrinking pool, and keeps a record of
 * each for the tools. SpawnEnemy picks the pool and starts the Spawn routine, which rescans the
 * paths and calls SpawnOne in turn. Once there are bots, Track samples their positions and
 * PhysicsStep adds up what their searches and rays cost. Deaths come back through Died, which
 * passes them on to its listeners.
 */
#include "bots/EnemySpawner.h"

#include <algorithm>

#include "bots/Enemy.h"
#include "bots/EnemyAI.h"
#include "bots/EnemyDeath.h"
#include "bots/EnemyView.h"
#include "bots/LoadingPlayerList.h"
#include "maze/MazeGenerator.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/pathfinding/AstarPath.h"
#include "platform/tools/EventLog.h"

namespace game {

using platform::Vec2;

void EnemySpawner::SpawnEnemy() {
    // The choice is fixed here, so changing `test` later has no effect until the next SpawnEnemy.
    // Before the first call nickNames returns null.
    poolChosen_ = true;
    poolIsNicks_ = test;
    StartRoutine(Spawn());
}

// Hands out the live list, not a copy: SpawnOne erases from it, so a drawn entry is gone for later
// bots too.
std::vector<std::string>* EnemySpawner::nickNames() const {
    if (!poolChosen_) return nullptr;
    if (poolIsNicks_) return const_cast<std::vector<std::string>*>(&nicks);
    return LoadingPlayerList ? &LoadingPlayerList->UsedNickNames : nullptr;
}

platform::Routine EnemySpawner::Spawn() {
    // Paths must follow the maze that now stands, not the empty grid of the loading screen.
    if (auto* astar = platform::pathfinding::AstarPath::active()) astar->Scan();
    for (const platform::Template& tpl : EnemyTemplates) {
        // Checked before every bot because each one uses up a name, and SpawnOne relies on a pool
        // that is not empty. Three names and five templates give three bots, one error and the end
        // of the loop.
        if (std::vector<std::string>* pool = nickNames(); !pool || pool->empty()) {
            platform::Log::Error("EnemySpawner: no nickname left for the next bot; no more bots");
            break;
        }
        SpawnOne(tpl);
    }
    // The tracker starts once and also covers bots of later spawns. The baselines are taken here
    // so that counts from before tracking stay out of the first step.
    if (!tracking_ && !spawned.empty()) {
        tracking_ = true;
        searchesBefore_ = EnemyAI::searches;
        raysBefore_ = EnemyView::raysCast;
        StartRoutine(Track());
    }
    // This await makes the function a coroutine, which StartRoutine needs.
    co_await platform::NextFrame{};
}

void EnemySpawner::SpawnOne(const platform::Template& tpl) {
    platform::SceneObject& bot = platform::Instantiate(tpl, {0, 0, 0}, 0, nullptr);
    MazeGenerator* maze = mazeGenerator.get();
    const int nc = maze ? maze->mazeColumns : 0, nr = maze ? maze->mazeRows : 0;
    const float s = maze ? maze->cellSize : 0.f;
    const int kc = platform::Random::Range(0, nc);
    const int kr = platform::Random::Range(0, nr);
    // Cell indices are shifted so that the maze lies around the origin, and the half moves the
    // point to the cell's middle. With 4 columns of size 2, index 0 gives x = -3 and index 3 gives
    // x = 3.
    const Vec2 at{s * (static_cast<float>(kc - nc / 2) + 0.5f),
                  s * (static_cast<float>(kr - nr / 2) + 0.5f)};
    bot.transform().SetPosition({at.x, at.y, 0});

    std::vector<std::string>& pool = *nickNames();
    const int k = platform::Random::Range(0, static_cast<int>(pool.size()));
    const std::string name = pool[k];
    pool.erase(pool.begin() + k);
    if (auto* enemy = bot.GetComponent<Enemy>()) enemy->SetNickName(name);
    // This link lets the bot's death reach Died.
    if (auto* death = bot.GetComponent<EnemyDeath>()) death->EnemySpawner = this;
    const auto* ai = bot.GetComponent<EnemyAI>();
    spawned.push_back({name,
                       ai ? EnemyAI::BehaviorName(ai->EnemyBehavior) : "",
                       ai ? ai->abilityName : "",
                       bot,
                       at,
                       {},
                       false});
    LogSpawn(bot, name);
}

platform::Routine EnemySpawner::Track() {
    while (true) {
        const auto t = static_cast<float>(platform::Time::time());
        for (SpawnRecord& r : spawned)
            if (platform::SceneObject* bot = r.bot.get(); bot && !bot->IsDying()) {
                const Vec2 p = bot->transform().position().xy();
                r.track.push_back({t, p.x, p.y});
            }
        // The routine pauses outside the loop over the records, so a spawn in between may grow the
        // vector without breaking an iterator.
        co_await platform::WaitSeconds{kTrackInterval};
    }
}

void EnemySpawner::PhysicsStep() {
    if (!tracking_) return;
    // Every brain, eye and agent of this step has run or will run before the next call: the
    // difference between two calls is one step's worth, whatever the order within a step.
    const uint64_t searches = EnemyAI::searches - searchesBefore_;
    // The counters only give running totals, so the last reading is subtracted: 120 rays before
    // and 150 now make 30 for the step.
    const uint64_t rays = EnemyView::raysCast - raysBefore_;
    searchesBefore_ = EnemyAI::searches;
    raysBefore_ = EnemyView::raysCast;
    ++stepCost.steps;
    stepCost.searches += searches;
    stepCost.rays += rays;
    stepCost.mostSearches = std::max(stepCost.mostSearches, searches);
    stepCost.mostRays = std::max(stepCost.mostRays, rays);
}

void EnemySpawner::Died(const std::string& nickName) {
    for (SpawnRecord& r : spawned)
        if (r.name == nickName) r.died = true;
    // Set before the event fires, because the announcer reads lastDied when it handles the death.
    lastDied = nickName;
    newDeath.Invoke();
}

}  // namespace game

namespace game {

// Skips the component lookup when no log is open. A bot without a brain is logged with an empty
// behaviour and ability.
void EnemySpawner::LogSpawn(const platform::SceneObject& bot, const std::string& name) {
    if (!platform::EventLog::IsOpen()) return;
    const auto* ai = bot.GetComponent<EnemyAI>();
    platform::EventLog::Write("botSpawned",
                              {{"name", name},
                               {"behaviour", ai ? EnemyAI::BehaviorName(ai->EnemyBehavior) : ""},
                               {"ability", ai ? ai->abilityName : ""}});
}

}  // namespace game
