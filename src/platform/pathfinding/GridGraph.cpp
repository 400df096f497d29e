#include "platform/pathfinding/GridGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace platform::pathfinding {

GridGraph::GridGraph() {
    SetDimensions(1, 1, 1.f);
}

void GridGraph::SetDimensions(int width, int depth, float nodeSize) {
    if (width <= 0 || depth <= 0 || !(nodeSize > 0.f) || !std::isfinite(nodeSize))
        throw std::invalid_argument(
            "GridGraph::SetDimensions: width, depth and node size must be "
            "positive (got " +
            std::to_string(width) + " x " + std::to_string(depth) + ", " +
            std::to_string(nodeSize) + ")");
    if (static_cast<long long>(width) * depth > kMaxNodes)
        throw std::invalid_argument("GridGraph::SetDimensions: " + std::to_string(width) + " x " +
                                    std::to_string(depth) + " nodes is more than " +
                                    std::to_string(kMaxNodes));
    width_ = width;
    depth_ = depth;
    nodeSize_ = nodeSize;
    const size_t padded = static_cast<size_t>(width + 2) * (depth + 2);
    walkable_.assign(padded, 0);
    moves_.assign(padded, 0);
    isChanged_.assign(padded, 0);
    changed_.clear();
    queued_.clear();
    ForgetScans();
    for (int y = 0; y < depth_; ++y)
        std::fill_n(walkable_.begin() + Padded({0, y}), width_, std::uint8_t{1});
    ++version_;
    RefreshMoves({0, 0, width_ - 1, depth_ - 1});
}

Vec2 GridGraph::NodePosition(GridPoint p) const {
    return {(p.x + 0.5f - width_ * 0.5f) * nodeSize_, (p.y + 0.5f - depth_ * 0.5f) * nodeSize_};
}

GridPoint GridGraph::NodeAt(Vec2 world) const {
    auto axis = [this](float v, int count) {
        float f = std::floor(v / nodeSize_ + count * 0.5f);
        if (!(f >= 0.f)) return 0;  // also catches NaN
        return f >= count ? count - 1 : static_cast<int>(f);
    };
    return {axis(world.x, width_), axis(world.y, depth_)};
}

bool GridGraph::IsOnGrid(Vec2 world) const {
    float hx = width_ * 0.5f * nodeSize_, hy = depth_ * 0.5f * nodeSize_;
    return world.x >= -hx && world.x <= hx && world.y >= -hy && world.y <= hy;
}

GridRect GridGraph::NodesInBox(Vec2 min, Vec2 max) const {
    // Centre of node i on an axis is (i + 0.5 - count / 2) * size.
    auto first = [this](float v, int count) {
        return static_cast<int>(std::ceil(v / nodeSize_ + count * 0.5f - 0.5f));
    };
    auto last = [this](float v, int count) {
        return static_cast<int>(std::floor(v / nodeSize_ + count * 0.5f - 0.5f));
    };
    if (!(min.x <= max.x && min.y <= max.y)) return {};
    // Keep huge boxes from overflowing the int conversion.
    float limit = (std::max(width_, depth_) + 4) * nodeSize_;
    min = {std::max(min.x, -limit), std::max(min.y, -limit)};
    max = {std::min(max.x, limit), std::min(max.y, limit)};
    return Clamp(
        {first(min.x, width_), first(min.y, depth_), last(max.x, width_), last(max.y, depth_)});
}

void GridGraph::SetWalkable(GridPoint p, bool walkable) {
    SetWalkableWhere({p.x, p.y, p.x, p.y}, [walkable](GridPoint) { return walkable; });
}

int GridGraph::WalkableCount() const {
    return static_cast<int>(std::count(walkable_.begin(), walkable_.end(), std::uint8_t{1}));
}

std::optional<GridPoint> GridGraph::NearestWalkable(Vec2 world, int maxRings) const {
    const GridPoint c = NodeAt(world);
    std::optional<GridPoint> best;
    float bestSq = std::numeric_limits<float>::max();
    for (int r = 0; r <= maxRings; ++r) {
        // Every node of ring r is at least (r - 1) node sizes from a point on the grid.
        float nearest = std::max(0.f, (r - 1) * nodeSize_);
        if (best && nearest * nearest > bestSq) break;
        for (int y = c.y - r; y <= c.y + r; ++y) {
            bool edgeRow = y == c.y - r || y == c.y + r;
            for (int x = c.x - r; x <= c.x + r; x += (edgeRow || r == 0) ? 1 : 2 * r) {
                GridPoint p{x, y};
                if (!Contains(p) || !IsWalkable(p)) continue;
                float d = (NodePosition(p) - world).SqrLength();
                if (d < bestSq) bestSq = d, best = p;
            }
        }
    }
    return best;
}

GridRect GridGraph::Clamp(GridRect r) const {
    return {std::max(r.xMin, 0), std::max(r.yMin, 0), std::min(r.xMax, width_ - 1),
            std::min(r.yMax, depth_ - 1)};
}

void GridGraph::RefreshMoves(GridRect changed) {
    GridRect r = Clamp({changed.xMin - 1, changed.yMin - 1, changed.xMax + 1, changed.yMax + 1});
    for (int y = r.yMin; y <= r.yMax; ++y)
        for (int x = r.xMin; x <= r.xMax; ++x) {
            int i = Padded({x, y});
            moves_[i] = ComputeMoves(i);
        }
}

std::uint8_t GridGraph::ComputeMoves(int i) const {
    if (!walkable_[i]) return 0;
    const int pw = paddedWidth();
    auto free = [&](int d) { return walkable_[i + direction::kDx[d] + direction::kDy[d] * pw]; };
    std::uint8_t mask = 0;
    for (int d = 0; d < 8; d += 2)
        if (free(d)) mask |= std::uint8_t(1u << d);
    // A diagonal needs the target and both straight neighbours it passes between.
    for (int d = 1; d < 8; d += 2)
        if (free(d) && free(d - 1) && free((d + 1) & 7)) mask |= std::uint8_t(1u << d);
    return mask;
}

}  // namespace platform::pathfinding
