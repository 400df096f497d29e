#pragma once
// One maze cell: its four walls and their flags, its trap kind, and the trap objects its
// template carries switched off.
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/physics/BoxCollider2D.h"

namespace game {

class CellScript : public platform::Component {
public:
    /// What a cell holds once trap placement has run.
    enum class TrapType : int32_t {
        SawHoriz = 0,  ///< first (leftmost) cell of a horizontal saw corridor
        SawVert = 1,   ///< first (topmost) cell of a vertical saw corridor
        SpikeU = 2,
        SpikeR = 3,
        SpikeD = 4,
        SpikeL = 5,
        Visual = 6,  ///< a further cell of a saw corridor: only the floor marking shows
        None = 7,    ///< no trap object; also a cell that a neighbouring trap reserves
    };

    platform::Ref<platform::SceneObject> wallL;
    platform::Ref<platform::SceneObject> wallR;
    platform::Ref<platform::SceneObject> wallU;
    platform::Ref<platform::SceneObject> wallD;
    float CellSize = 0;  ///< the cell's side, for reference; nothing reads it
    bool up = true;      ///< the up wall stands
    bool down = true;
    bool left = true;
    bool right = true;
    bool hasTrap = false;  ///< holds a trap or is reserved by one
    TrapType Trap = TrapType::None;
    /// The inner trigger area; nothing reads it.
    platform::Ref<platform::BoxCollider2D> insideCellCollider;
    platform::Ref<platform::SceneObject> Saw;
    platform::Ref<platform::SceneObject> Spike;
    platform::Ref<platform::SceneObject> TrapQuad;
    /// Fired once the trap objects are settled: the walls are final from here on.
    platform::Event<> CellStart;
    /// Children shown only while the cell is visible to a camera.
    std::vector<platform::Ref<platform::SceneObject>> CullObjects;

    /// Subscribes CellWalls to the scene's maze generator.
    void OnCreate() override;
    /// Keeps, turns or destroys the trap objects for `Trap`, then fires CellStart. Runs once.
    void CellWalls();

    void OnBecameVisible() override;
    void OnBecameInvisible() override;
};

/// The enumerator's name ("SawHoriz"); "TrapType(other)" for a value outside the list.
const char* TrapTypeName(CellScript::TrapType type);

}  // namespace game
