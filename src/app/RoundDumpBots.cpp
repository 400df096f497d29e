#include "app/RoundDump.h"

#include "bots/AnnouncerUI.h"
#include "bots/EnemyAI.h"
#include "bots/EnemySpawner.h"
#include "bots/LoadingPlayerList.h"
#include "bots/PlayerEscape.h"
#include "maze/CellScript.h"
#include "maze/MazeGenerator.h"
#include "platform/Objects.h"

namespace app {
namespace {

/// First component of type T, switched-off objects included (the list hides once loaded).
template <class T>
T* AnyOfType() {
    T* found = nullptr;
    platform::Engine::Current().ForEachComponent([&](platform::Component& c) {
        if (!found) found = dynamic_cast<T*>(&c);
    });
    return found;
}

/// Wall flags of every cell, column by column, bottom row first, as the maze dump has them.
Json Cells() {
    auto* g = game::MazeGenerator::FindInScene();
    if (!g || g->allCells.empty()) return nullptr;
    Json cells = Json::array();
    for (int x = 1; x <= g->mazeColumns; ++x)
        for (int y = 1; y <= g->mazeRows; ++y) {
            const auto* cell = g->CellAt(x, y);
            if (!cell || !cell->cScript) continue;
            const game::CellScript& s = *cell->cScript;
            cells.push_back({{"x", x},
                             {"y", y},
                             {"up", s.up},
                             {"down", s.down},
                             {"left", s.left},
                             {"right", s.right}});
        }
    return cells;
}

Json Listed() {
    auto* list = AnyOfType<game::LoadingPlayerList>();
    if (!list) return nullptr;
    return list->listedNames;
}

const char* State(const game::EnemySpawner::SpawnRecord& r) {
    const platform::SceneObject* bot = r.bot.get();
    if (r.died || !bot) return "dead";
    const auto* escape = bot->GetComponent<game::PlayerEscape>();
    if (!escape || !escape->IsEscaped) return "racing";
    const auto* ai = bot->GetComponent<game::EnemyAI>();
    return ai && ai->enabled() ? "fading" : "gone";
}

Json Bots(const game::EnemySpawner& spawner) {
    Json bots = Json::array();
    for (const auto& r : spawner.spawned) {
        const platform::SceneObject* bot = r.bot.get();
        const auto* ai = bot ? bot->GetComponent<game::EnemyAI>() : nullptr;
        Json track = Json::array();
        for (const auto& p : r.track) track.push_back({Num(p[0]), Num(p[1]), Num(p[2])});
        bots.push_back({{"name", r.name},
                        {"behaviour", ai ? Json(game::EnemyAI::BehaviorName(ai->EnemyBehavior))
                                         : Json(r.behaviour)},
                        {"ability", ai ? Json(ai->abilityName) : Json(r.ability)},
                        {"state", State(r)},
                        {"spawn", {Num(r.spawn.x), Num(r.spawn.y)}},
                        {"track", std::move(track)}});
    }
    return bots;
}

Json Banner() {
    auto* banner = AnyOfType<game::AnnouncerUI>();
    if (!banner) return nullptr;
    Json shown = Json::array();
    for (const auto& s : banner->shown) shown.push_back({s.text, Num(static_cast<float>(s.at))});
    return shown;
}

Json Steps(const game::EnemySpawner::StepCost& c) {
    if (c.steps == 0) return nullptr;
    const auto mean = [&](uint64_t total) {
        return Num(static_cast<float>(static_cast<double>(total) / static_cast<double>(c.steps)));
    };
    return {{"steps", c.steps},
            {"searches", {{"mean", mean(c.searches)}, {"max", c.mostSearches}}},
            {"rays", {{"mean", mean(c.rays)}, {"max", c.mostRays}}}};
}

}  // namespace

void DumpBots(Json& out) {
    out["cells"] = Cells();
    out["listed"] = Listed();
    auto* spawner = AnyOfType<game::EnemySpawner>();
    out["bots"] = spawner && !spawner->spawned.empty() ? Bots(*spawner) : Json(nullptr);
    out["banner"] = Banner();
    out["botSteps"] = spawner ? Steps(spawner->stepCost) : Json(nullptr);
}

}  // namespace app
