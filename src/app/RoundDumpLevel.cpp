#include "app/RoundDump.h"

#include "maze/LoadingSlider.h"
#include "maze/MazeActivator.h"
#include "maze/MazeGenerator.h"
#include "maze/RedSquare.h"
#include "maze/RedSquareTimer.h"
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
    return j;
}

}  // namespace

void DumpLevel(Json& out) {
    out["maze"] = Maze();
    out["grid"] = Grid();
    out["loading"] = Loading();
    out["activation"] = Activation();
    out["zone"] = Zone();
    // NOTE: the traps join here with their components.
    out["traps"] = nullptr;
}

}  // namespace app
