#include "app/CheapestWay.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <limits>

namespace app {

using platform::pathfinding::GridGraph;
using platform::pathfinding::GridPoint;
namespace direction = platform::pathfinding::direction;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kDiagonal = 1.41421356f;

// How far over the cheapest cost a node's cost plus its guide may go before the guided search
// leaves it out: far more than the rounding of a few thousand float additions, far less than
// the cheapest way's length.
constexpr float kGuideSlack = 2.0f;
// How far under the cheapest cost from the start the guide may have come down before it is made
// afresh from the costs as they are.
constexpr float kGuideWear = 4.0f;

bool Before(float fa, int a, float fb, int b) {
    return fa < fb || (fa == fb && a < b);
}

size_t PaddedCount(const GridGraph& grid) {
    return static_cast<size_t>(grid.paddedWidth()) * static_cast<size_t>(grid.depth() + 2);
}

}  // namespace

void CheapestWay::Prepare(size_t count) {
    if (stamp_.size() != count) {
        cost_.assign(count, 0.0f);
        from_.assign(count, -1);
        stamp_.assign(count, 0);
        search_ = 0;
    }
    if (++search_ == 0) {  // the count wrapped: forget every node once
        std::fill(stamp_.begin(), stamp_.end(), 0u);
        search_ = 1;
    }
    open_.clear();
}

void CheapestWay::Push(Entry e) {
    open_.push_back(e);
    size_t at = open_.size() - 1;
    while (at > 0) {
        const size_t up = (at - 1) / 2;
        if (!Before(e.f, e.node, open_[up].f, open_[up].node)) break;
        open_[at] = open_[up];
        at = up;
    }
    open_[at] = e;
}

CheapestWay::Entry CheapestWay::Pop() {
    const Entry top = open_.front();
    const Entry last = open_.back();
    open_.pop_back();
    const size_t n = open_.size();
    if (n == 0) return top;
    size_t at = 0;
    for (;;) {
        size_t child = 2 * at + 1;
        if (child >= n) break;
        if (child + 1 < n &&
            Before(open_[child + 1].f, open_[child + 1].node, open_[child].f, open_[child].node))
            ++child;
        if (!Before(open_[child].f, open_[child].node, last.f, last.node)) break;
        open_[at] = open_[child];
        at = child;
    }
    open_[at] = last;
    return top;
}

void CheapestWay::Guide(const GridGraph& walls, GridPoint goal) {
    guideGoal_ = -1;
    if (!walls.Contains(goal) || !walls.IsWalkable(goal)) return;
    const size_t count = PaddedCount(walls);
    guideWidth_ = walls.paddedWidth();
    guideSize_ = {walls.width(), walls.depth()};
    guideMoves_.assign(walls.moveData(), walls.moveData() + count);
    guideGoal_ = walls.Padded(goal);
    Rebuild(walls);
}

void CheapestWay::Forget() {
    guideGoal_ = -1;
    asked_ = {};
}

float CheapestWay::OwnCost(const GridGraph& grid, size_t i) const {
    if (!grid.walkableData()[i]) return kInfinity;  // a blocked node is stepped onto at no cost
    return i < extra_.size() ? extra_[i] : 0.0f;
}

void CheapestWay::Rebuild(const GridGraph& grid) {
    const size_t count = guideMoves_.size();
    guideExtra_.resize(count);
    for (size_t i = 0; i < count; ++i) guideExtra_[i] = OwnCost(grid, i);
    guideMoves_.assign(grid.moveData(), grid.moveData() + count);
    guideSeen_ = {&grid, grid.version(), costsVersion_};
    guide_.assign(count, kInfinity);
    guide_[static_cast<size_t>(guideGoal_)] = 0;
    open_.clear();
    Push({0, guideGoal_});
    Spread();
    guideWorn_ = false;
}

void CheapestWay::Spread() {
    // The moves of a grid run both ways: a step from j onto i costs its length plus i's own.
    while (!open_.empty()) {
        const Entry top = Pop();
        const size_t i = static_cast<size_t>(top.node);
        if (top.f > guide_[i]) continue;  // a stale entry
        const float onto = top.f + guideExtra_[i];
        for (unsigned m = guideMoves_[i]; m != 0; m &= m - 1) {
            const int d = std::countr_zero(m);
            const size_t j =
                static_cast<size_t>(top.node + direction::kDx[d] + direction::kDy[d] * guideWidth_);
            const float bound = onto + (d % 2 == 0 ? 1.0f : kDiagonal);
            if (bound < guide_[j]) {
                guide_[j] = bound;
                Push({bound, static_cast<int>(j)});
            }
        }
    }
}

void CheapestWay::LowerGuide(const GridGraph& grid) {
    const Seen now{&grid, grid.version(), costsVersion_};
    if (guideSeen_ == now) return;
    guideSeen_ = now;
    open_.clear();
    const std::uint8_t* moves = grid.moveData();
    for (size_t i = 0; i < guideExtra_.size(); ++i) {
        const float own = OwnCost(grid, i);
        const std::uint8_t gained = moves[i] & ~guideMoves_[i];
        if (!(own < guideExtra_[i]) && gained == 0) continue;
        guideExtra_[i] = std::min(own, guideExtra_[i]);
        guideMoves_[i] |= gained;
        // The ways through it cost less now, or new moves join it: spread from it afresh (a new
        // move joins two nodes, and both come here).
        if (guide_[i] < kInfinity) Push({guide_[i], static_cast<int>(i)});
    }
    Spread();
}

bool CheapestWay::Guided(const GridGraph& grid, int goal) const {
    return guideGoal_ == goal && guideSize_ == GridPoint{grid.width(), grid.depth()};
}

template <class Order, class LowerBound>
float CheapestWay::Search(const GridGraph& grid, int s, int g, Order&& order,
                          LowerBound&& lowerBound, float bound) {
    Prepare(PaddedCount(grid));
    const int w = grid.paddedWidth();
    int offset[8];
    for (int d = 0; d < 8; ++d) offset[d] = direction::kDx[d] + direction::kDy[d] * w;
    const std::uint8_t* moves = grid.moveData();
    cost_[static_cast<size_t>(s)] = 0;
    from_[static_cast<size_t>(s)] = -1;
    stamp_[static_cast<size_t>(s)] = search_;
    Push({order(s), s});
    while (!open_.empty()) {
        const Entry top = Pop();
        const int i = top.node;
        if (i == g) break;
        ++expanded_;
        const float here = cost_[static_cast<size_t>(i)];  // stamped: it was pushed
        if (top.f > here + order(i) + 1e-4f) continue;     // a stale entry
        for (unsigned m = moves[i]; m != 0; m &= m - 1) {
            const int d = std::countr_zero(m);
            const int j = i + offset[d];
            const size_t k = static_cast<size_t>(j);
            const float c = here + ((d % 2 == 0 ? 1.0f : kDiagonal) + extra_[k]);
            if (stamp_[k] == search_ && !(c < cost_[k])) continue;
            if (c + lowerBound(j) > bound) continue;
            cost_[k] = c;
            from_[k] = i;
            stamp_[k] = search_;
            Push({c + order(j), j});
        }
    }
    const size_t k = static_cast<size_t>(g);
    return stamp_[k] == search_ ? cost_[k] : kInfinity;
}

bool CheapestWay::Find(const GridGraph& grid, GridPoint start, GridPoint goal,
                       std::vector<GridPoint>& nodes) {
    nodes.clear();
    expanded_ = 0;
    if (extra_.size() != PaddedCount(grid)) SetCosts(grid, [](GridPoint) { return 0.0f; });
    const Asked asked{&grid,        grid.version(),     costsVersion_,    grid.width(),
                      grid.depth(), grid.Padded(start), grid.Padded(goal)};
    if (asked == asked_) {
        nodes = answer_;
        return found_;
    }
    const int s = asked.start, g = asked.goal, w = grid.paddedWidth();
    const auto octile = [&](int i) {
        const float dx = static_cast<float>(std::abs(i % w - 1 - goal.x));
        const float dy = static_cast<float>(std::abs(i / w - 1 - goal.y));
        return std::max(dx, dy) + 0.41421356f * std::min(dx, dy);
    };
    const auto none = [](int) { return 0.0f; };
    const auto guide = [this](int i) { return guide_[static_cast<size_t>(i)]; };
    float reached = kInfinity;
    if (Guided(grid, g)) {
        if (guideWorn_)
            Rebuild(grid);
        else
            LowerGuide(grid);
        // Nodes the walls cut off from the goal lead nowhere: left out from the first search on
        // (its order would not hold among them).
        // NOTE: the first search only finds a bound for the second; the last way's remainder
        // from `start` (or a step beside it), costed as the nodes stand now, would give one
        // without it, a third of the guided work, whenever the player kept to its way.
        const float cheapest = Search(grid, s, g, guide, guide, std::numeric_limits<float>::max());
        // Lowered far under the costs as they are, the guide leaves much of the grid in play:
        // made afresh from them before the next search, it costs one search over the grid.
        guideWorn_ = cheapest < kInfinity && cheapest - guide_[static_cast<size_t>(s)] > kGuideWear;
        if (cheapest < kInfinity)
            reached = Search(grid, s, g, octile, guide, cheapest + kGuideSlack);
    } else {
        reached = Search(grid, s, g, octile, none, kInfinity);
    }
    found_ = reached < kInfinity;
    if (found_) {
        for (int i = g; i != -1; i = i == s ? -1 : from_[static_cast<size_t>(i)])
            nodes.push_back(grid.Unpadded(i));
        std::reverse(nodes.begin(), nodes.end());
    }
    asked_ = asked;
    answer_ = nodes;
    return found_;
}

}  // namespace app
