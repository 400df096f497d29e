#pragma once
// Small hand-drawn grids and reference searches written independently of the graph's move
// masks: a breadth-first search for four-way moves and a Dijkstra for eight-way moves.
#include <cmath>
#include <deque>
#include <limits>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "platform/pathfinding/GridGraph.h"

namespace testing_support {

using platform::pathfinding::DiagonalMovement;
using platform::pathfinding::GridGraph;
using platform::pathfinding::GridPoint;

/// A map drawn top row first: '#' blocked, anything else free. 'S' and 'G' mark a start and a
/// goal. Node y counts upward, so the last row is y = 0.
struct AsciiMap {
    std::vector<std::string> rows;

    int width() const { return static_cast<int>(rows.front().size()); }
    int height() const { return static_cast<int>(rows.size()); }
    bool Free(GridPoint p) const {
        return p.x >= 0 && p.y >= 0 && p.x < width() && p.y < height() &&
               rows[height() - 1 - p.y][p.x] != '#';
    }
    GridPoint Find(char c) const {
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                if (rows[height() - 1 - y][x] == c) return {x, y};
        return {-1, -1};
    }
    void Apply(GridGraph& g, float nodeSize = 1.f) const {
        g.SetDimensions(width(), height(), nodeSize);
        g.SetWalkableWhere({0, 0, width() - 1, height() - 1},
                           [this](GridPoint p) { return Free(p); });
    }
};

/// A random map with the given share of blocked nodes.
inline AsciiMap RandomMap(int w, int h, double blockedShare, unsigned seed) {
    std::mt19937 rng(seed);
    std::bernoulli_distribution blocked(blockedShare);
    AsciiMap m;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x) row += blocked(rng) ? '#' : '.';
        m.rows.push_back(row);
    }
    return m;
}

/// Reference shortest path length: steps for four-way moves (by breadth-first search), or
/// straight + sqrt 2 x diagonal for eight-way moves without corner cutting (by Dijkstra).
/// Negative when the goal cannot be reached.
inline double ReferenceCost(const AsciiMap& m, GridPoint s, GridPoint t, DiagonalMovement moves) {
    if (!m.Free(s) || !m.Free(t)) return -1;
    const int w = m.width();
    auto id = [w](GridPoint p) { return p.y * w + p.x; };
    std::vector<double> dist(static_cast<size_t>(w) * m.height(),
                             std::numeric_limits<double>::infinity());
    dist[id(s)] = 0;
    const int dx[8] = {1, 0, -1, 0, 1, 1, -1, -1}, dy[8] = {0, 1, 0, -1, 1, -1, 1, -1};
    const int dirs = moves == DiagonalMovement::Never ? 4 : 8;
    if (dirs == 4) {  // unit costs: breadth first
        std::deque<GridPoint> open{s};
        while (!open.empty()) {
            GridPoint p = open.front();
            open.pop_front();
            for (int d = 0; d < 4; ++d) {
                GridPoint q{p.x + dx[d], p.y + dy[d]};
                if (!m.Free(q) || dist[id(q)] <= dist[id(p)] + 1) continue;
                dist[id(q)] = dist[id(p)] + 1;
                open.push_back(q);
            }
        }
    } else {
        using Item = std::pair<double, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        open.push({0, id(s)});
        while (!open.empty()) {
            auto [c, i] = open.top();
            open.pop();
            if (c > dist[i]) continue;
            GridPoint p{i % w, i / w};
            for (int d = 0; d < 8; ++d) {
                GridPoint q{p.x + dx[d], p.y + dy[d]};
                if (!m.Free(q)) continue;
                if (d >= 4 && (!m.Free({q.x, p.y}) || !m.Free({p.x, q.y}))) continue;
                double nc = c + (d >= 4 ? std::sqrt(2.0) : 1.0);
                if (nc < dist[id(q)] - 1e-12) dist[id(q)] = nc, open.push({nc, id(q)});
            }
        }
    }
    double r = dist[id(t)];
    return std::isinf(r) ? -1 : r;
}

/// Whether `path` walks from s to t over free nodes by legal moves, checked on the map itself.
inline bool WalksLegally(const AsciiMap& m, const std::vector<GridPoint>& path, GridPoint s,
                         GridPoint t, DiagonalMovement moves) {
    if (path.empty() || path.front() != s || path.back() != t) return false;
    for (size_t i = 1; i < path.size(); ++i) {
        GridPoint a = path[i - 1], b = path[i];
        int dx = b.x - a.x, dy = b.y - a.y;
        if (!m.Free(b) || std::abs(dx) > 1 || std::abs(dy) > 1 || (dx == 0 && dy == 0))
            return false;
        if (dx && dy) {
            if (moves == DiagonalMovement::Never) return false;
            if (!m.Free({b.x, a.y}) || !m.Free({a.x, b.y})) return false;
        }
    }
    return true;
}

/// Length of a path counted on its nodes: straight + sqrt 2 x diagonal steps.
inline double PathCost(const std::vector<GridPoint>& path) {
    double c = 0;
    for (size_t i = 1; i < path.size(); ++i)
        c += (path[i].x != path[i - 1].x && path[i].y != path[i - 1].y) ? std::sqrt(2.0) : 1.0;
    return c;
}

}  // namespace testing_support
