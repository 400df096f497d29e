// The bots' share of a physics step in a real round: the game scene at difficulty 4 (a 24 x 24
// maze with its traps) with the roster's 26 bots, against the same scene without bots, after
// five seconds of warm-up. Also: a step in which every bot re-plans at once, twice the bots,
// the bots' eyes alone, and heap allocations in the bots' eyes and brains.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "bots/EnemyAI.h"
#include "bots/EnemySpawner.h"
#include "bots/EnemyView.h"
#include "content/RoundSetup.h"
#include "content/Scenes.h"
#include "maze/MazeActivator.h"
#include "platform/Platform.h"
#include "platform/SceneManager.h"
#include "player/PlayerAbility.h"
#include "player/PlayerHealth.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;
constexpr double kStep = 0.02;  // one physics step per frame

/// A round of the real game scene, stepped past the level's readiness and a warm-up.
struct Round {
    Engine engine;
    game::EnemySpawner* spawner = nullptr;

    /// `bots`: -1 the roster; 0 none; n the roster's templates repeated up to n bots.
    explicit Round(int bots) {
        Random::InitState(4);
        game::TheRoundSetup() = game::RoundSetup{};
        game::TheRoundSetup().difficulty = 4;
        game::RegisterScenes();
        SceneManager::LoadSceneImmediately(game::kMainMenuScene);  // the profile, for the player
        SceneManager::LoadSceneImmediately(game::kGameScene);
        spawner = FindObjectOfType<game::EnemySpawner>();
        if (!spawner) return;
        if (bots == 0) {
            spawner->EnemyTemplates.clear();
            // Until it finds something tagged "Enemy" the camera walks every object each frame
            // looking for a bot to follow: a cost the scene with bots does not pay, which would
            // make the bots look cheaper than they are.
            SceneObject::Create("Camera's find").tag = "Enemy";
        }
        if (bots > 0) {
            auto roster = spawner->EnemyTemplates;
            spawner->EnemyTemplates.clear();
            for (int i = 0; i < bots; ++i)
                spawner->EnemyTemplates.push_back(roster[i % roster.size()]);
            // The loading list names 27: more bots take test names.
            spawner->test = true;
            for (int i = 0; i < bots; ++i) spawner->nicks.push_back("bot" + std::to_string(i));
        }
        auto* activator = FindObjectOfType<game::MazeActivator>();
        bool ready = false;
        activator->MazeActivationFinished.AddListener([&ready] { ready = true; });
        for (int i = 0; i < 20000 && !ready; ++i) engine.Step(kStep);
        // Traps and the zone would thin the field as the round goes on: the figures are for
        // the whole field.
        for (auto* health : FindObjectsOfType<game::PlayerHealth>())
            if (health->sceneObject().CompareTag("Enemy")) health->OnDeath.RemoveAllListeners();
        for (int i = 0; i < 250; ++i) engine.Step(kStep);  // five seconds of warm-up
    }
    std::vector<game::EnemyAI*> Brains() const { return FindObjectsOfType<game::EnemyAI>(); }

    /// Microseconds of each of `n` steps.
    std::vector<double> Time(int n) {
        std::vector<double> us;
        us.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const auto t0 = Clock::now();
            engine.Step(kStep);
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        return us;
    }
};

double Mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / static_cast<double>(v.size());
}
double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

constexpr int kSamples = 1500;

/// Microseconds of `n` steps of a round with `bots` (see Round).
std::vector<double> StepTimes(int bots, int n, int* made = nullptr,
                              double* searchesPerStep = nullptr) {
    Round round(bots);
    if (made) *made = static_cast<int>(round.Brains().size());
    const auto before = game::EnemyAI::searches;
    auto us = round.Time(n);
    if (searchesPerStep)
        *searchesPerStep = static_cast<double>(game::EnemyAI::searches - before) / n;
    return us;
}

/// Per-step cost with the bots and without them; the counters carry the bots' share.
void BM_BotsShareOfAStep(benchmark::State& state) {
    const int bots = static_cast<int>(state.range(0));
    int made = 0;
    double searches = 0;
    std::vector<double> withBots, without;
    for (auto _ : state) {
        without = StepTimes(0, kSamples);
        withBots = StepTimes(bots, kSamples, &made, &searches);
    }
    state.counters["bots"] = made;
    state.counters["searches_per_step"] = searches;
    state.counters["base_mean_us"] = Mean(without);
    state.counters["base_p99_us"] = Percentile(without, 0.99);
    state.counters["mean_us"] = Mean(withBots);
    state.counters["p99_us"] = Percentile(withBots, 0.99);
    state.counters["share_mean_us"] = Mean(withBots) - Mean(without);
    state.counters["share_p99_us"] = Percentile(withBots, 0.99) - Percentile(without, 0.99);
}
BENCHMARK(BM_BotsShareOfAStep)->Arg(-1)->Arg(52)->Iterations(1)->Unit(benchmark::kMillisecond);

/// A step in which every bot gets a new walk, so each of them searches a path in it.
void BM_EveryBotReplansInOneStep(benchmark::State& state) {
    const double baseMean = Mean(StepTimes(0, 500));
    Round round(-1);
    std::vector<double> us;
    double searches = 0, bots = 0;
    for (auto _ : state) {
        for (int k = 0; k < 40; ++k) {
            const auto brains = round.Brains();  // traps kill bots as the round goes on
            bots += static_cast<double>(brains.size());
            for (game::EnemyAI* ai : brains) {
                const int x = Random::Range(-11, 12), y = Random::Range(-11, 12);
                ai->AddTask({game::EnemyAI::Tasks::Walk, Vec2{2.f * x + 1, 2.f * y + 1}});
            }
            const auto before = game::EnemyAI::searches;
            us.push_back(round.Time(1).front());
            searches += static_cast<double>(game::EnemyAI::searches - before);
            round.Time(10);
        }
    }
    state.counters["bots_mean"] = bots / static_cast<double>(std::max<size_t>(us.size(), 1));
    state.counters["searches_per_step"] =
        searches / static_cast<double>(std::max<size_t>(us.size(), 1));
    state.counters["step_mean_us"] = Mean(us);
    state.counters["step_max_us"] = Percentile(us, 1.0);
    state.counters["over_base_mean_us"] = Mean(us) - baseMean;
}
BENCHMARK(BM_EveryBotReplansInOneStep)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The bots' eyes alone: after each step of a live round, every bot's five rays cast once
/// more, timed together (the same work as the eyes' share of that step).
void BM_BotsEyes(benchmark::State& state) {
    Round round(-1);
    double us = 0, bots = 0;
    long steps = 0;
    for (auto _ : state) {
        for (int k = 0; k < 2000; ++k) {
            round.Time(1);
            const auto all = round.Brains();
            const auto t0 = Clock::now();
            for (game::EnemyAI* ai : all) ai->view->PhysicsStep();
            us += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            bots += static_cast<double>(all.size());
            ++steps;
        }
    }
    const double n = static_cast<double>(std::max(steps, 1L));
    state.counters["eyes_us_per_step"] = us / n;
    state.counters["bots_mean"] = bots / n;
}
BENCHMARK(BM_BotsEyes)->Iterations(1)->Unit(benchmark::kMillisecond);

/// Heap allocations made by the bots' eyes and brains over many steps of a live round.
void BM_VisionAndBrainAllocations(benchmark::State& state) {
    Round round(-1);
    long vision = 0, brains = 0, calls = 0, abilityUses = 0, abilityAllocations = 0;
    for (auto _ : state) {
        for (int k = 0; k < 1000; ++k) {
            round.Time(1);
            const auto all = round.Brains();
            long before = bench::Allocations();
            for (game::EnemyAI* ai : all) ai->view->PhysicsStep();
            vision += bench::Allocations() - before;
            for (game::EnemyAI* ai : all) {
                before = bench::Allocations();
                const bool ready = ai->PlayerAbility->AbilityAvailable();
                ai->ProcessVision();
                ai->DoTasks();
                // An ability used starts its cooldown routine and its effect (a dash, a spray,
                // waves): a rare event, not a step's cost. Counted apart.
                const long made = bench::Allocations() - before;
                if (ready && !ai->PlayerAbility->AbilityAvailable()) {
                    abilityUses += 1;
                    abilityAllocations += made;
                } else {
                    brains += made;
                }
            }
            ++calls;
        }
    }
    const double steps = static_cast<double>(std::max(calls, 1L));
    state.counters["vision_allocations_per_step"] = static_cast<double>(vision) / steps;
    state.counters["brain_allocations_per_step"] = static_cast<double>(brains) / steps;
    state.counters["ability_uses"] = static_cast<double>(abilityUses);
    state.counters["allocations_per_ability_use"] =
        static_cast<double>(abilityAllocations) / static_cast<double>(std::max(abilityUses, 1L));
}
BENCHMARK(BM_VisionAndBrainAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
