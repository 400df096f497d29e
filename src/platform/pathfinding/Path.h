#pragma once
// The result of a path request between world points, reused by its holder from one search to
// the next so that its vectors keep their capacity.
#include <vector>

#include "platform/Math.h"
#include "platform/pathfinding/GridGraph.h"
#include "platform/pathfinding/PathSearch.h"

namespace platform::pathfinding {

struct Path {
    /// Whether the last search reached the goal; when false the vectors are empty.
    bool found = false;
    /// Every node from the start node to the goal node.
    std::vector<GridPoint> nodes;
    /// World points to walk through: the requester's position, the corners of the node path,
    /// and the requested end point (or the centre of the node it was moved onto).
    std::vector<Vec2> vectorPath;
    /// Move counts and work of the search on the node path.
    PathResult result;

    void Clear() {
        found = false;
        nodes.clear();
        vectorPath.clear();
        result = {};
    }
};

}  // namespace platform::pathfinding
