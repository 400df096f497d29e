#include "app/RoundDump.h"

#include "maze/LoadingSlider.h"
#include "maze/MazeActivator.h"
#include "maze/MazeGenerator.h"
#include "maze/RedSquare.h"
#include "maze/RedSquareTimer.h"
#include "maze/Saw.h"
#include "maze/Spikes.h"
#include "maze/ZoneWarning.h"
#include "platform/Objects.h"
#include "platform/pathfinding/AstarPath.h"

namespace app {
namespace {

Json Frame(long frame) {
    return frame < 0 ? Json(nullptr) : Json(frame);
}

Json Maze() {
    auto* g = platform::FindObjectOfType<game::MazeGenerator>();
    if (!g) return nullptr;
    return {{"rows", g->mazeRows},
            {"columns", g->mazeColumns},
            {"cellSize", Num(g->cellSize)},
            {"finishedFrame", Frame(g->finishedFrame)}};
}

Json Grid() {
    auto* astar = platform::pathfinding::AstarPath::active();
    auto* grid = astar ? astar->FirstGridGraph() : nullptr;
    if (!grid) return nullptr;
    return {{"width", grid->width()},
            {"depth", grid->depth()},
            {"nodeSize", Num(grid->nodeSize())},
            {"obstacleLayerMask", grid->obstacleLayerMask}};
}

Json Loading() {
    // The loading display is switched off once loaded: look among inactive objects too.
    game::LoadingSlider* loading = nullptr;
    platform::Engine::Current().ForEachComponent([&](platform::Component& c) {
        if (!loading) loading = dynamic_cast<game::LoadingSlider*>(&c);
    });
    if (!loading || !loading->slider) return nullptr;
    return {{"sliderMax", Num(loading->slider->maxValue)},
            {"loadedFrame", Frame(loading->loadedFrame)}};
}

Json Activation() {
    auto* a = platform::FindObjectOfType<game::MazeActivator>();
    if (!a) return nullptr;
    return {{"cellsAmount", a->CellsAmount},
            {"cellsPerCall", a->CellsPerCall},
            {"activatedCells", a->ActivatedCells},
            {"finishedFrame", Frame(a->finishedFrame)}};
}

Json Zone() {
    auto* zone = platform::FindObjectOfType<game::RedSquare>();
    if (!zone) return nullptr;
    Json j = {{"scale", Num(zone->transform().localScale().x)},
              {"startingTime", Num(zone->StartingTime)},
              {"setupFrame", Frame(zone->setupFrame)},
              {"step", zone->step}};
    const game::RedSquareTimer* timer = zone->_redSquareTimer.get();
    j["timerText"] = timer && timer->Text ? Json(timer->Text->text) : Json(nullptr);
    j["timerTime"] = timer ? Json(timer->time) : Json(nullptr);
    j["timerRed"] = timer && timer->Text ? Json(timer->Text->color == platform::Color{1, 0, 0, 1})
                                         : Json(nullptr);
    // The steps outlined now (empty: none) and how many warnings have been given.
    const auto* warning = platform::FindObjectOfType<game::ZoneWarning>();
    Json steps = warning ? Json::array() : Json(nullptr);
    for (int k = warning ? warning->shown.first : 0; warning && k <= warning->shown.last; ++k)
        steps.push_back(k);
    j["warningSteps"] = std::move(steps);
    j["warningsGiven"] = warning ? Json(warning->announced) : Json(nullptr);
    return j;
}

Json Position(const platform::Component& c) {
    const platform::Vec3 p = c.transform().position();
    return Json::array({Num(p.x), Num(p.y)});
}

/// Every saw and spike trap of the maze, cell by cell in creation order.
Json Traps() {
    auto* g = platform::FindObjectOfType<game::MazeGenerator>();
    if (!g || g->finishedFrame < 0) return nullptr;
    Json traps = Json::array();
    for (int x = 1; x <= g->mazeColumns; ++x)
        for (int y = 1; y <= g->mazeRows; ++y) {
            const game::MazeGenerator::Cell* cell = g->CellAt(x, y);
            if (!cell || !cell->cScript || !cell->cScript->hasTrap) continue;
            const game::CellScript& s = *cell->cScript;
            Json j = {{"x", x}, {"y", y}, {"trap", game::TrapTypeName(s.Trap)}};
            if (s.Saw) {
                auto* saw = s.Saw->GetComponentInChildren<game::Saw>(true);
                if (!saw) continue;
                j["position"] = Position(*saw);
                j["phase"] = game::Saw::PhaseName(saw->phase);
                j["used"] = saw->used;
                j["radius"] = saw->collider ? Json(Num(saw->collider->radius())) : Json(nullptr);
            } else if (s.Spike) {
                auto* spikes = s.Spike->GetComponentInChildren<game::Spikes>(true);
                if (!spikes) continue;
                j["position"] = Position(*spikes);
                j["phase"] = game::Spikes::PhaseName(spikes->phase);
                j["activated"] = spikes->Activated;
                j["size"] = Json::array({Num(spikes->size.x), Num(spikes->size.y)});
            } else {
                continue;
            }
            traps.push_back(std::move(j));
        }
    return traps;
}

}  // namespace

void DumpLevel(Json& out) {
    out["maze"] = Maze();
    out["grid"] = Grid();
    out["loading"] = Loading();
    out["activation"] = Activation();
    out["zone"] = Zone();
    out["traps"] = Traps();
}

}  // namespace app
