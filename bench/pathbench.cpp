// Runs a grid file's queries through the project's path search: speed, path quality, and the
// heap allocations a search makes once warmed up.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/pathfinding/GridFile.h"
#include "platform/pathfinding/PathSearch.h"

namespace {

using namespace platform::pathfinding;

struct Tally {
    int found = 0, optimal = 0, checked = 0, invalid = 0;
    long long moves = 0, expanded = 0;
    double cost = 0;
};

/// Whether consecutive nodes are legal moves from start to goal.
bool Valid(const GridGraph& g, const GridFile::Query& q, const std::vector<GridPoint>& path,
           DiagonalMovement moves) {
    if (path.empty() || path.front() != q.start || path.back() != q.goal) return false;
    for (size_t i = 1; i < path.size(); ++i) {
        int dx = path[i].x - path[i - 1].x, dy = path[i].y - path[i - 1].y;
        int d = 0;
        while (d < 8 && (direction::kDx[d] != dx || direction::kDy[d] != dy)) ++d;
        if (d == 8 || (moves == DiagonalMovement::Never && (d & 1))) return false;
        if (!(g.MoveMask(path[i - 1]) & (1u << d))) return false;
    }
    return true;
}

Tally Check(const GridFile& file, const GridGraph& g, PathSearch& search, DiagonalMovement moves) {
    Tally t;
    std::vector<GridPoint> path;
    for (const GridFile::Query& q : file.queries) {
        PathResult r = search.Find(g, q.start, q.goal, moves, path);
        if (!r.found) continue;
        ++t.found;
        t.expanded += r.expanded;
        t.moves += r.straightMoves + r.diagonalMoves;
        t.cost += r.Cost();
        bool valid = Valid(g, q, path, moves);
        t.invalid += !valid;
        bool known = moves == DiagonalMovement::Never ? q.fourWayMoves >= 0 : q.straightMoves >= 0;
        if (!known) continue;
        ++t.checked;
        bool best = moves == DiagonalMovement::Never
                        ? r.diagonalMoves == 0 && r.straightMoves == q.fourWayMoves
                        : r.straightMoves == q.straightMoves && r.diagonalMoves == q.diagonalMoves;
        t.optimal += valid && best;
    }
    return t;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Path search benchmark over a grid file"};
    std::string file = PATHBENCH_DEFAULT_GRID;
    std::string diagonal = "no-corner-cutting";
    std::string algorithm = "jump-points";
    int passes = 15, warmup = 2;
    bool json = false;
    app.add_option("file", file, "grid file (peers-grid-v1)");
    app.add_option("--diagonal", diagonal, "move set")
        ->check(CLI::IsMember({"never", "no-corner-cutting"}));
    app.add_option("--algorithm", algorithm, "search for eight-way moves")
        ->check(CLI::IsMember({"jump-points", "astar"}));
    app.add_option("--passes", passes, "timed passes over all queries")->check(CLI::Range(1, 1000));
    app.add_option("--warmup", warmup, "untimed passes first")->check(CLI::Range(1, 100));
    app.add_flag("--json", json, "print one JSON object");
    CLI11_PARSE(app, argc, argv);

    GridFile grid;
    try {
        grid = GridFile::Load(file);
    } catch (const GridFileError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    GridGraph graph;
    grid.Apply(graph);
    const DiagonalMovement moves =
        diagonal == "never" ? DiagonalMovement::Never : DiagonalMovement::NoCornerCutting;
    PathSearch search;
    search.algorithm = algorithm == "astar" ? SearchAlgorithm::AStar : SearchAlgorithm::JumpPoint;

    const Tally tally = Check(grid, graph, search, moves);
    std::vector<GridPoint> path;
    for (int i = 0; i < warmup; ++i)
        for (const auto& q : grid.queries) search.Find(graph, q.start, q.goal, moves, path);

    std::vector<double> passMs;
    long long allocations = 0;
    for (int i = 0; i < passes; ++i) {
        const long long before = bench::Allocations();
        auto t0 = std::chrono::steady_clock::now();
        for (const auto& q : grid.queries) search.Find(graph, q.start, q.goal, moves, path);
        auto t1 = std::chrono::steady_clock::now();
        allocations += bench::Allocations() - before;
        passMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    const double n = std::max<size_t>(grid.queries.size(), 1);
    const double minMs = *std::min_element(passMs.begin(), passMs.end());
    const double medMs = Median(passMs);
    const double allocPerSearch = allocations / (n * passes);

    if (json) {
        std::printf(
            "{\"queries\": %zu, \"found\": %d, \"optimal\": %d, "
            "\"us_per_query_median\": %.3f, \"us_per_query_min\": %.3f, "
            "\"allocations_per_search\": %g}\n",
            grid.queries.size(), tally.found, tally.optimal, medMs * 1000 / n, minMs * 1000 / n,
            allocPerSearch);
    } else {
        std::printf("%s: %d x %d nodes, %d walkable; moves %s, %s\n", file.c_str(), grid.width,
                    grid.height, graph.WalkableCount(), diagonal.c_str(),
                    moves == DiagonalMovement::Never ? "astar" : algorithm.c_str());
        std::printf("queries             %zu\n", grid.queries.size());
        std::printf("paths found         %d\n", tally.found);
        std::printf("optimal             %d of %d checked%s\n", tally.optimal, tally.checked,
                    tally.invalid ? " (SOME PATHS INVALID)" : "");
        std::printf("total ms            min %.3f, median %.3f (%d passes after %d warm-up)\n",
                    minMs, medMs, passes, warmup);
        std::printf("us per query        min %.2f, median %.2f\n", minMs * 1000 / n,
                    medMs * 1000 / n);
        const double found = std::max(tally.found, 1);
        std::printf("mean moves          %.2f\n", double(tally.moves) / found);
        std::printf("mean cost           %.3f\n", tally.cost / found);
        std::printf("mean expanded       %.1f nodes per found path\n",
                    double(tally.expanded) / found);
        std::printf("allocations/search  %g\n", allocPerSearch);
    }
    return tally.optimal == tally.checked && tally.invalid == 0 ? 0 : 1;
}
