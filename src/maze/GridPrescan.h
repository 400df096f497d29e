#pragma once
// Spreads the full grid scan the bots' spawn asks for over the frames in which the maze is
// switched on: from the maze's finish on, each frame scans a share of the nodes ahead, so the
// rescan at the spawn finds the grid already holding the maze as it stands.
#include "platform/Component.h"
#include "platform/Routine.h"

namespace game {

class GridPrescan : public platform::Component {
public:
    /// Nodes scanned a frame: what a frame can spare (about a microsecond each).
    int nodesPerFrame = 1024;
    /// Whether the active grid graph held a scan of the obstacles as they stood at the end of
    /// the last frame scanned.
    bool current = false;

    /// Starts scanning ahead from the next frame on (the finish's destroys done by then), and
    /// goes on until Stop, starting over whenever an obstacle changes. Begins afresh if running.
    void Begin();
    void Stop();

private:
    platform::Routine Run();
    platform::RoutineHandle routine_;
};

}  // namespace game
