#pragma once
// A cell's lamp: kept, mirrored into the right corner, turned or switched off to suit the
// cell's final walls.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace game {

class CellScript;

class CellLight : public platform::Component {
public:
    enum class myEnum { Corner = 0, Corridor = 1 };

    platform::Ref<CellScript> cell;
    // The cell's wall flags as ActivateLight found them.
    bool up = false;
    bool right = false;
    bool down = false;
    bool left = false;
    myEnum lightType = myEnum::Corner;

    /// Copies the cell's wall flags and places or switches off the lamp. Call it once the walls
    /// are final (the cell's CellStart).
    void ActivateLight();
    /// Designed in the corner of the up and left walls; mirrored into the one corner that two
    /// adjacent standing walls make, or switched off.
    void CornerLamp();
    /// Designed for a vertical corridor; turned for a horizontal one, else switched off.
    void CorridorLamp();
};

}  // namespace game
