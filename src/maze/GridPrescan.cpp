#include "maze/GridPrescan.h"

#include <algorithm>
#include <utility>

#include "platform/pathfinding/AstarPath.h"

namespace game {

void GridPrescan::Begin() {
    Stop();
    routine_ = StartRoutine(Run());
}

void GridPrescan::Stop() {
    StopRoutine(std::exchange(routine_, {}));
}

platform::Routine GridPrescan::Run() {
    while (true) {
        co_await platform::NextFrame{};
        auto* astar = platform::pathfinding::AstarPath::active();
        auto* grid = astar ? astar->FirstGridGraph() : nullptr;
        if (!grid) continue;
        current = grid->ScanAhead(std::max(nodesPerFrame, 1));
    }
}

}  // namespace game
