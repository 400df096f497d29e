#pragma once
// Shortest paths on a GridGraph: A* with an octile heuristic, or jump point search for
// eight-way moves without corner cutting. Both return optimal paths.
//
// A PathSearch keeps its working memory between searches (flat per-node state reset by a
// generation counter, a binary heap with decrease-key), so after the first search on a graph
// of a given size a search allocates nothing unless the output vector has to grow.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/pathfinding/GridGraph.h"

namespace platform::pathfinding {

enum class SearchAlgorithm {
    AStar,      ///< plain A* over every node
    JumpPoint,  ///< jump points on eight-way moves; four-way searches use A*
};

struct PathResult {
    bool found = false;
    int straightMoves = 0;
    int diagonalMoves = 0;
    /// Nodes taken off the open list; a measure of the work done.
    int expanded = 0;
    /// Length in node sizes: straight moves + sqrt 2 x diagonal moves.
    double Cost() const;
};

class PathSearch {
public:
    PathSearch();
    ~PathSearch();
    PathSearch(const PathSearch&) = delete;
    PathSearch& operator=(const PathSearch&) = delete;

    /// Finds a shortest path from `start` to `goal` with the graph's `diagonalMovement`.
    /// On success `path` holds every node from start to goal, both included; otherwise it is
    /// empty. A blocked or off-grid start or goal gives no path.
    PathResult Find(const GridGraph& graph, GridPoint start, GridPoint goal,
                    std::vector<GridPoint>& path);
    /// The same with an explicit move set.
    PathResult Find(const GridGraph& graph, GridPoint start, GridPoint goal,
                    DiagonalMovement moves, std::vector<GridPoint>& path);

    SearchAlgorithm algorithm = SearchAlgorithm::JumpPoint;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::pathfinding
