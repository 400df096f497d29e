#pragma once
// A wall-mounted object in a cell, designed against the left wall, carried round to a standing
// wall once the maze is built and kept in about one cell in ten.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace game {

class CellScript;

class CellTrap : public platform::Component {
public:
    enum class TrapTypes { Spike = 0, Corridor = 1 };

    TrapTypes trapType = TrapTypes::Spike;  ///< the kind of decoration; nothing reads it
    platform::Ref<CellScript> cell;

    /// Switches the children on, turns the object to a standing wall (left, up, right, down)
    /// and keeps it with a chance of one in ten. Call it once the walls are final.
    void MazeBuilded();
};

}  // namespace game
