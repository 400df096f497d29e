#pragma once
// The shrinking zone: a square trigger over the maze that, after a countdown, shrinks in steps
// about its centre. Whoever leaves it dies.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace game {

class RedSquareTimer;

class RedSquare : public platform::Component {
public:
    float StartingTime = 60;           ///< seconds of countdown before the first shrink
    std::vector<float> TimePerShrink;  ///< seconds of each shrink step
    /// The local scale reached at the end of each step; steps run while both lists have one.
    std::vector<platform::Vec3> ShrinkToSize;
    platform::Ref<RedSquareTimer> _redSquareTimer;

    // For tools: when Setup ran (-1 before) and which step runs (-1: counting down or idle).
    long setupFrame = -1;
    int step = -1;
    /// Seconds left of the countdown (step -1) or of the running step; 0 while idle. Read by
    /// the warning that shows where the zone goes next.
    float phaseLeft = 0;

    /// Starts the countdown of StartingTime seconds, then the shrink steps. Ignored while the
    /// routine runs.
    void Setup();
    bool running() const { return running_; }

    void OnTriggerEnd(platform::Collider2D& other) override;

private:
    platform::Routine CountdownAndShrink(float time);
    bool running_ = false;
};

}  // namespace game
