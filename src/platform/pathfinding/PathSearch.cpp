#include "platform/pathfinding/PathSearch.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace platform::pathfinding {

namespace {

// Costs in fixed point: a straight move is 2^30, a diagonal sqrt 2 x 2^30 rounded. Two paths of
// different true length differ by far more than the rounding can add up to on any grid that
// fits kMaxNodes, so comparisons pick truly shortest paths, and the octile heuristic built from
// the same two numbers stays exactly consistent.
constexpr std::int64_t kStraight = std::int64_t{1} << 30;
constexpr std::int64_t kDiagonal = 1518500250;

constexpr int Sign(int v) {
    return (v > 0) - (v < 0);
}

std::int64_t Octile(int dx, int dy) {
    dx = std::abs(dx), dy = std::abs(dy);
    int lo = std::min(dx, dy), hi = std::max(dx, dy);
    return kDiagonal * lo + kStraight * (hi - lo);
}

}  // namespace

double PathResult::Cost() const {
    return straightMoves + std::sqrt(2.0) * diagonalMoves;
}

struct PathSearch::Impl {
    struct State {
        std::int64_t g;
        std::uint32_t generation;
        std::int32_t heapPos;  // kClosed once expanded
    };
    struct Entry {
        std::int64_t f;
        std::int64_t h;
        std::int32_t node;
    };
    static constexpr std::int32_t kClosed = -1;

    std::vector<State> state;
    std::vector<std::int32_t> parent;
    std::vector<std::int32_t> xs, ys;  // unpadded coordinates of each padded index
    std::vector<Entry> heap;
    std::uint32_t generation = 0;
    int pw = 0;

    // The search in progress.
    const std::uint8_t* walkable = nullptr;
    int goal = 0, goalX = 0, goalY = 0;
    bool eightWay = true;
    int expanded = 0;

    void Prepare(const GridGraph& graph);
    std::int64_t Heuristic(int node) const {
        int dx = xs[node] - goalX, dy = ys[node] - goalY;
        return eightWay ? Octile(dx, dy) : kStraight * (std::abs(dx) + std::abs(dy));
    }
    bool Less(const Entry& a, const Entry& b) const {
        return a.f < b.f || (a.f == b.f && a.h < b.h);
    }
    void Place(int pos, const Entry& e) {
        heap[pos] = e;
        state[e.node].heapPos = pos;
    }
    void SiftUp(int pos);
    void SiftDown(int pos);
    void Push(int node, std::int64_t g, int from);
    int Pop();
    /// Offers `node` at cost g through `from`: opens it, or lowers its cost if that is better.
    void Relax(int node, std::int64_t g, int from);

    bool AStar(const std::uint8_t* moves, int start);
    bool JumpPoint(int start);
    void Successors(int node);
    int JumpStraight(int node, int step, int side) const;
    int JumpDiagonal(int node, int dx, int dy) const;
    void Offer(int from, int jumpPoint);

    PathResult Trace(int start, std::vector<GridPoint>& path) const;
};

void PathSearch::Impl::Prepare(const GridGraph& graph) {
    const size_t size = static_cast<size_t>(graph.paddedWidth()) * (graph.depth() + 2);
    if (state.size() != size || pw != graph.paddedWidth()) {
        pw = graph.paddedWidth();
        state.assign(size, State{0, 0, kClosed});
        parent.assign(size, -1);
        xs.resize(size);
        ys.resize(size);
        for (size_t i = 0; i < size; ++i) {
            xs[i] = static_cast<int>(i) % pw - 1;
            ys[i] = static_cast<int>(i) / pw - 1;
        }
        heap.clear();
        heap.reserve(size);  // a node is on the heap at most once
        generation = 0;
    }
    if (++generation == 0) {  // wrapped: forget every node once, then count again
        for (State& s : state) s.generation = 0;
        generation = 1;
    }
    heap.clear();
    expanded = 0;
}

void PathSearch::Impl::SiftUp(int pos) {
    Entry e = heap[pos];
    while (pos > 0) {
        int up = (pos - 1) / 2;
        if (!Less(e, heap[up])) break;
        Place(pos, heap[up]);
        pos = up;
    }
    Place(pos, e);
}

void PathSearch::Impl::SiftDown(int pos) {
    const int n = static_cast<int>(heap.size());
    Entry e = heap[pos];
    for (;;) {
        int child = 2 * pos + 1;
        if (child >= n) break;
        if (child + 1 < n && Less(heap[child + 1], heap[child])) ++child;
        if (!Less(heap[child], e)) break;
        Place(pos, heap[child]);
        pos = child;
    }
    Place(pos, e);
}

void PathSearch::Impl::Push(int node, std::int64_t g, int from) {
    state[node] = State{g, generation, 0};
    parent[node] = from;
    std::int64_t h = Heuristic(node);
    heap.push_back(Entry{g + h, h, node});
    SiftUp(static_cast<int>(heap.size()) - 1);
}

int PathSearch::Impl::Pop() {
    int node = heap.front().node;
    state[node].heapPos = kClosed;
    Entry last = heap.back();
    heap.pop_back();
    if (!heap.empty()) {
        heap[0] = last;
        SiftDown(0);
    }
    ++expanded;
    return node;
}

void PathSearch::Impl::Relax(int node, std::int64_t g, int from) {
    State& s = state[node];
    if (s.generation != generation) {
        Push(node, g, from);
        return;
    }
    // With a consistent heuristic an expanded node never improves; only open ones can.
    if (g >= s.g || s.heapPos == kClosed) return;
    s.g = g;
    parent[node] = from;
    Entry& e = heap[s.heapPos];
    e.f = g + e.h;
    SiftUp(s.heapPos);
}

bool PathSearch::Impl::AStar(const std::uint8_t* moves, int start) {
    int offset[8];
    std::int64_t cost[8];
    for (int d = 0; d < 8; ++d) {
        offset[d] = direction::kDx[d] + direction::kDy[d] * pw;
        cost[d] = (d & 1) ? kDiagonal : kStraight;
    }
    const std::uint8_t filter = eightWay ? 0xFF : direction::kStraightMask;
    Push(start, 0, -1);
    while (!heap.empty()) {
        int node = Pop();
        if (node == goal) return true;
        const std::int64_t g = state[node].g;
        for (unsigned m = moves[node] & filter; m; m &= m - 1) {
            int d = std::countr_zero(m);
            Relax(node + offset[d], g + cost[d], node);
        }
    }
    return false;
}

// Jump point search for eight-way moves without corner cutting. With corner cutting ruled out,
// only straight moves have forced neighbours: moving along `step`, a side node is forced when
// it is free but the node behind it (beside the previous node) is blocked, because no path
// from the parent can reach it as short without passing here. Diagonal moves have none.
int PathSearch::Impl::JumpStraight(int node, int step, int side) const {
    const std::uint8_t* w = walkable;
    for (int q = node + step;; q += step) {
        if (!w[q]) return -1;
        if (q == goal) return q;
        const int back = q - step;
        if ((w[q + side] && !w[back + side]) || (w[q - side] && !w[back - side])) return q;
    }
}

int PathSearch::Impl::JumpDiagonal(int node, int dx, int dy) const {
    const std::uint8_t* w = walkable;
    for (int p = node;;) {
        if (!(w[p + dx] && w[p + dy] && w[p + dx + dy])) return -1;
        p += dx + dy;
        if (p == goal) return p;
        if (JumpStraight(p, dx, dy) >= 0 || JumpStraight(p, dy, dx) >= 0) return p;
    }
}

void PathSearch::Impl::Offer(int from, int jumpPoint) {
    if (jumpPoint < 0) return;
    Relax(jumpPoint, state[from].g + Octile(xs[jumpPoint] - xs[from], ys[jumpPoint] - ys[from]),
          from);
}

void PathSearch::Impl::Successors(int node) {
    const int p = parent[node];
    if (p < 0) {  // the start: every direction
        for (int sx : {-1, 1}) Offer(node, JumpStraight(node, sx, pw));
        for (int sy : {-pw, pw}) Offer(node, JumpStraight(node, sy, 1));
        for (int sx : {-1, 1})
            for (int sy : {-pw, pw}) Offer(node, JumpDiagonal(node, sx, sy));
        return;
    }
    const int dx = Sign(xs[node] - xs[p]), dy = Sign(ys[node] - ys[p]) * pw;
    const std::uint8_t* w = walkable;
    if (dx && dy) {
        Offer(node, JumpStraight(node, dx, dy));
        Offer(node, JumpStraight(node, dy, dx));
        Offer(node, JumpDiagonal(node, dx, dy));
        return;
    }
    const int step = dx ? dx : dy, side = dx ? pw : 1;
    Offer(node, JumpStraight(node, step, side));
    for (int s : {side, -side}) {
        if (!w[node + s] || w[node - step + s]) continue;
        Offer(node, JumpStraight(node, s, step));
        Offer(node, dx ? JumpDiagonal(node, dx, s) : JumpDiagonal(node, s, dy));
    }
}

bool PathSearch::Impl::JumpPoint(int start) {
    Push(start, 0, -1);
    while (!heap.empty()) {
        int node = Pop();
        if (node == goal) return true;
        Successors(node);
    }
    return false;
}

PathResult PathSearch::Impl::Trace(int start, std::vector<GridPoint>& path) const {
    PathResult r;
    r.found = true;
    r.expanded = expanded;
    // Walk back over the parents, filling the straight or diagonal runs between jump points.
    path.push_back({xs[goal], ys[goal]});
    for (int n = goal; n != start; n = parent[n]) {
        const int p = parent[n];
        const int dx = Sign(xs[p] - xs[n]), dy = Sign(ys[p] - ys[n]);
        const int steps = std::max(std::abs(xs[p] - xs[n]), std::abs(ys[p] - ys[n]));
        for (int i = 1; i <= steps; ++i) path.push_back({xs[n] + dx * i, ys[n] + dy * i});
        (dx && dy ? r.diagonalMoves : r.straightMoves) += steps;
    }
    std::reverse(path.begin(), path.end());
    return r;
}

PathSearch::PathSearch() : impl_(std::make_unique<Impl>()) {}
PathSearch::~PathSearch() = default;

PathResult PathSearch::Find(const GridGraph& graph, GridPoint start, GridPoint goal,
                            std::vector<GridPoint>& path) {
    return Find(graph, start, goal, graph.diagonalMovement, path);
}

PathResult PathSearch::Find(const GridGraph& graph, GridPoint start, GridPoint goal,
                            DiagonalMovement moves, std::vector<GridPoint>& path) {
    path.clear();
    if (!graph.Contains(start) || !graph.Contains(goal) || !graph.IsWalkable(start) ||
        !graph.IsWalkable(goal))
        return {};
    Impl& s = *impl_;
    s.Prepare(graph);
    s.walkable = graph.walkableData();
    s.eightWay = moves == DiagonalMovement::NoCornerCutting;
    s.goal = graph.Padded(goal);
    s.goalX = goal.x;
    s.goalY = goal.y;
    const int from = graph.Padded(start);
    const bool found = (s.eightWay && algorithm == SearchAlgorithm::JumpPoint)
                           ? s.JumpPoint(from)
                           : s.AStar(graph.moveData(), from);
    if (!found) {
        PathResult r;
        r.expanded = s.expanded;
        return r;
    }
    return s.Trace(from, path);
}

}  // namespace platform::pathfinding
