#pragma once
// The base of every graph an AstarPath holds. The game only uses grid graphs; the base lets
// a scene hold other kinds, which callers that need a grid must detect.
#include <string>

namespace platform::pathfinding {

class NavGraph {
public:
    NavGraph() = default;
    NavGraph(const NavGraph&) = delete;
    NavGraph& operator=(const NavGraph&) = delete;
    virtual ~NavGraph() = default;

    std::string name;
};

}  // namespace platform::pathfinding
