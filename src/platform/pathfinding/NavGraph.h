#pragma once
// The base of every graph an AstarPath holds. The game only uses grid graphs; the base lets
// a scene hold other kinds, which callers that need a grid must detect.
#include <string>

#include "platform/physics/Bounds.h"

namespace platform::pathfinding {

class NavGraph {
public:
    NavGraph() = default;
    NavGraph(const NavGraph&) = delete;
    NavGraph& operator=(const NavGraph&) = delete;
    virtual ~NavGraph() = default;

    /// Rebuilds the whole graph from the physics world.
    virtual void Scan() = 0;
    /// Recomputes the part of the graph under `bounds` (world units) from the physics world.
    virtual void UpdateGraphs(const Bounds& bounds) = 0;
    /// Called by the owning AstarPath once per frame, after the frame's game logic.
    virtual void EndOfFrame() {}

    std::string name;
};

}  // namespace platform::pathfinding
