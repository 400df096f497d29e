#pragma once
// A saw hidden in a corridor's side wall: once triggered it comes out along its local +x, runs
// the corridor along its local -y, goes back in and vanishes, spinning all the while. It kills
// the players and bots it touches inside the corridor, and keeps the path-finding grid told
// where it is.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/physics/CircleCollider2D.h"

namespace game {

class Saw : public platform::Component {
public:
    enum class Phase { Waiting, ComingOut, Running, GoingBack, Off };

    platform::Ref<platform::CircleCollider2D> collider;  ///< the blade's contact circle
    float extendDist = 0.5f;  ///< world units out of the wall, along local +x
    float dist = 4;           ///< world units run along local -y
    float extendTime = 0.5f;  ///< seconds to come out; also those of going back
    float time = 3;           ///< seconds to run `dist`
    float Speed = 180;        ///< spin, degrees per second
    platform::Ref<platform::SceneObject> SawModel;
    platform::Vec3 startPos;
    uint32_t InsideTrapLayerMask = 0;  ///< layers of the cells' inside areas
    bool used = false;                 ///< triggered once; a saw works once
    float normalSize = 0;              ///< the collider radius the template gave

    Phase phase = Phase::Waiting;  ///< for tools

    /// Hides the saw in its wall: back by extendDist, radius 0, the blade not drawn.
    void OnFirstUpdate() override;
    /// Triggers the saw; does nothing once used. Hides it first if it has not been updated yet.
    void Trap();
    void OnTriggerStart(platform::Collider2D& other) override;

    static const char* PhaseName(Phase phase);

private:
    void Hide();
    void Spin();
    void SetPhase(Phase p);
    void UpdateGraph() const;
    platform::Routine Move();
    bool hidden_ = false;
};

}  // namespace game
