#pragma once
// Grid workloads for path-finding checks and benchmarks: a blocked map, start/goal queries
// and the optimal move counts of each query, in the "peers-grid-v1" JSON format.
//
// File coordinates count rows downward; they are used as node coordinates unchanged (a mirror
// image of the map has the same path lengths).
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/pathfinding/GridGraph.h"

namespace platform::pathfinding {

class GridFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct GridFile {
    struct Query {
        GridPoint start, goal;
        int fourWayMoves = -1;              ///< optimal four-way step count; -1 when unknown
        int straightMoves = -1;             ///< straight steps of an optimal eight-way path
        int diagonalMoves = -1;             ///< its diagonal steps
    };

    int width = 0, height = 0;
    std::vector<std::string> blocked;  ///< height rows of width chars, '1' blocked
    std::vector<Query> queries;

    /// Parses and checks a file. Throws GridFileError naming the file and what is wrong.
    static GridFile Load(const std::filesystem::path& file);
    static GridFile Parse(const std::string& text, const std::string& fileName);

    /// Sizes `graph` to the map (node size 1) and sets walkability from it.
    void Apply(GridGraph& graph) const;
};

}  // namespace platform::pathfinding
