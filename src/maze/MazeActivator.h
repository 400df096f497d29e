#pragma once
// Switches the maze's cell objects on a batch per frame; once the round's players have loaded
// too, announces that the level is ready.
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace game {

class MazeActivator : public platform::Component {
public:
    int CellsAmount = 900;  ///< cell objects to switch on; stops early at the maze's last child
    int CellsPerCall = 1;   ///< per frame; below 1 counts as 1
    platform::Ref<platform::SceneObject> maze;  ///< the generator's maze parent
    /// The level is ready: fired once, in the frame after the last batch at the earliest.
    platform::Event<> MazeActivationFinished;
    bool Done = false;       ///< the players have loaded; never cleared
    int ActivatedCells = 0;  ///< cell objects switched on so far

    /// Frame MazeActivationFinished fired in, -1 before; for tools.
    long finishedFrame = -1;

    /// Takes the maze of the MazeGenerator on this object and starts switching its cells on.
    /// Without a generator or a maze it logs an error and does nothing.
    void ActivateMaze();
    void PlayerLoaded() { Done = true; }

private:
    platform::Routine Activate();
};

}  // namespace game
