#pragma once
// Spikes in a cell's wall: hidden one unit back in it until sprung, then pushed out along their
// local +x, held, pulled back and hidden again, ready for the next time. They kill the players
// and bots they touch inside the cell.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

class Spikes : public platform::Component {
public:
    enum class Phase { NotSetUp, Hidden, PushingOut, Holding, PullingBack };

    uint32_t InsideTrapLayerMask = 0;
    float extentionTime = 0.2f;  ///< seconds to push out
    float idleTime = 0.8f;       ///< seconds held out
    float returningTime = 0.4f;  ///< seconds to pull back
    platform::Vec3 startPos;     ///< the pushed-out position
    bool Activated = false;      ///< a cycle is running
    platform::Vec2 normalSize;   ///< the collider's size as the template gave it
    platform::Ref<platform::BoxCollider2D> collider;
    platform::Ref<platform::SpriteRenderer> spriteView;

    Phase phase = Phase::NotSetUp;  ///< for tools
    /// The size the cycle gives the spikes; the collider is this box less any part behind the
    /// wall.
    platform::Vec2 size;

    /// Takes the collider and the picture on this object and hides the spikes one unit back
    /// in their wall. Run once the cell has turned them (from its CellStart).
    void Setup();
    /// Springs the trap; ignored while a cycle runs, and before Setup.
    void Extend();
    void OnTriggerStart(platform::Collider2D& other) override;

    static const char* PhaseName(Phase phase);

private:
    platform::Routine Cycle();
    void SetPhase(Phase p);
    void UpdateGraph() const;
    /// Gives the collider `size`, cut where the spikes' back edge lay when pushed out: that is
    /// the wall, and nothing behind it may be touched, in any phase. Cuts the picture there too.
    void FitCollider();
    /// Leaves the part of the picture behind the wall undrawn: it would show on the floor of
    /// the cell behind.
    void CutPicture();
};

}  // namespace game
