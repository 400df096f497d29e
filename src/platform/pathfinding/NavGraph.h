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
    /// Asks for the part of the graph under `bounds` (world units) to be recomputed from the
    /// physics world. Graphs may queue the request until FlushUpdates.
    virtual void UpdateGraphs(const Bounds& bounds) = 0;
    /// Applies the queued updates. The owning AstarPath calls it before every search and at
    /// the end of every frame.
    virtual void FlushUpdates() {}

    std::string name;
};

}  // namespace platform::pathfinding
