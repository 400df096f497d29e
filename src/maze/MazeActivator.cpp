#include "maze/MazeActivator.h"

#include <algorithm>

#include "maze/MazeGenerator.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace game {

void MazeActivator::ActivateMaze() {
    auto* generator = GetComponent<MazeGenerator>();
    if (!generator || !generator->mazeParent) {
        platform::Log::Error("MazeActivator: no maze to activate");
        return;
    }
    maze = generator->mazeParent;
    StartRoutine(Activate());
}

platform::Routine MazeActivator::Activate() {
    const int perCall = std::max(CellsPerCall, 1);
    const int batches = CellsAmount / perCall;
    bool pastLastChild = false;
    for (int i = 0; i < batches && !pastLastChild; ++i) {
        // The maze can be deleted under a running activation (a new generation).
        if (!maze) co_return;
        const auto& cells = maze->children();
        for (int j = 0; j < perCall; ++j) {
            const size_t index = static_cast<size_t>(j + perCall * i);
            if (index >= cells.size()) {
                pastLastChild = true;
                break;
            }
            ++ActivatedCells;
            cells[index]->SetActive(true);
        }
        co_await platform::NextFrame{};
    }
    while (!Done) co_await platform::NextFrame{};
    finishedFrame = platform::Time::frameCount();
    MazeActivationFinished.Invoke();
}

}  // namespace game
