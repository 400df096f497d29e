#pragma once
// A grid of square nodes centred on the world origin, the graph bots walk on.
//
// Node (x, y) counts x to the right and y upward from the lower-left corner. Internally the grid
// carries a one-node blocked border, so that searches can step to any neighbour without bounds
// checks; public calls take and give unpadded coordinates.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Math.h"
#include "platform/pathfinding/NavGraph.h"
#include "platform/physics/OverlapArea.h"

namespace platform::pathfinding {

/// A node's place in its grid: x to the right, y upward, both from 0.
struct GridPoint {
    int x = 0, y = 0;
    constexpr bool operator==(const GridPoint&) const = default;
};

/// An inclusive rectangle of nodes.
struct GridRect {
    int xMin = 0, yMin = 0, xMax = -1, yMax = -1;
    constexpr bool Empty() const { return xMax < xMin || yMax < yMin; }
};

/// Which moves a path may use. Straight moves cost 1, diagonal ones sqrt 2 (in node sizes).
enum class DiagonalMovement {
    Never,            ///< four neighbours
    NoCornerCutting,  ///< eight neighbours; a diagonal needs both orthogonal neighbours free
};

/// Move directions, counter-clockwise from east; even ones are straight.
namespace direction {
inline constexpr int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
inline constexpr int kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
inline constexpr std::uint8_t kStraightMask = 0b01010101;
}  // namespace direction

class GridGraph : public NavGraph {
public:
    /// Largest node count SetDimensions accepts; guards against absurd sizes from content.
    static constexpr int kMaxNodes = 1 << 22;

    /// Node size in world units of a fresh graph (1 x 1 node).
    GridGraph();

    /// Resizes the grid to width x depth nodes of `nodeSize` world units, centred on the origin.
    /// Every node is walkable until the graph is scanned or set. Throws std::invalid_argument
    /// for a non-positive size or more than kMaxNodes nodes, leaving the graph unchanged.
    void SetDimensions(int width, int depth, float nodeSize);

    int width() const { return width_; }
    int depth() const { return depth_; }
    float nodeSize() const { return nodeSize_; }
    int nodeCount() const { return width_ * depth_; }

    bool Contains(GridPoint p) const {
        return p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < depth_;
    }
    /// World position of a node's centre.
    Vec2 NodePosition(GridPoint p) const;
    /// The node whose square holds `world`, clamped onto the grid.
    GridPoint NodeAt(Vec2 world) const;
    /// Whether `world` lies on the grid's area.
    bool IsOnGrid(Vec2 world) const;
    /// The nodes whose centres lie in the world box [min, max], clamped; empty when none do.
    GridRect NodesInBox(Vec2 min, Vec2 max) const;

    bool IsWalkable(GridPoint p) const { return walkable_[Padded(p)] != 0; }
    /// Marks one node and refreshes the moves around it.
    void SetWalkable(GridPoint p, bool walkable);
    /// Sets every node of `rect` (clamped) to `walkable(p)` and refreshes the moves around it.
    template <class F>
    void SetWalkableWhere(GridRect rect, F&& walkable);
    /// Count of walkable nodes.
    int WalkableCount() const;

    // Rescanning. `blocked(centre)` tells whether an obstacle covers the node centred there.
    /// Evaluates every node; the result is the new baseline (see RecheckChangedNodes).
    template <class F>
    void ScanWith(F&& blocked);
    /// Re-evaluates the nodes of `rect` (clamped). Nodes it blocks that were walkable are
    /// remembered: an obstacle that moves or shrinks leaves them behind, outside the next box.
    template <class F>
    void UpdateNodesWith(GridRect rect, F&& blocked);
    /// Re-evaluates the remembered nodes and forgets those that have come free.
    template <class F>
    void RecheckChangedNodes(F&& blocked);
    /// Nodes blocked by updates since the last full scan and not yet found free again.
    int ChangedNodeCount() const { return static_cast<int>(changed_.size()); }

    /// Bit d set when the move in direction d (see `direction`) is allowed from p without
    /// cutting a corner. Blocked nodes have no moves.
    std::uint8_t MoveMask(GridPoint p) const { return moves_[Padded(p)]; }

    /// The walkable node nearest to `world` (by centre distance) within `maxRings` rings of
    /// nodes around the node under it; none when all of those are blocked.
    std::optional<GridPoint> NearestWalkable(Vec2 world, int maxRings) const;

    /// Whether a path ending on the walkable node `end` may go on to `point`, whose own node is
    /// blocked: true when the physics obstacles are what block that node, yet the point itself
    /// lies clear of them and in plain line from the centre of `end` (a character standing
    /// against a wall). A node blocked by hand, with no obstacle there, keeps its block.
    bool FreePointBeside(GridPoint end, Vec2 point) const;

    /// Counts every change of walkability; lets holders of paths notice that the grid moved.
    std::uint64_t version() const { return version_; }

    /// Which moves searches on this graph use.
    DiagonalMovement diagonalMovement = DiagonalMovement::NoCornerCutting;

    // Physics. A node is blocked while a collider on `obstacleLayerMask` (triggers included)
    // overlaps the circle of `collisionDiameter` node sizes around its centre.
    std::uint32_t obstacleLayerMask = 1u;
    float collisionDiameter = 1.f;

    /// Marks every node from the physics world as it stands now; drops queued updates. Costs
    /// nothing when the graph already holds a scan of the obstacles as they stand (nothing on
    /// the obstacle layers changed since, no node set otherwise, no destroy pending), and only
    /// the rest of a ScanAhead under way when the obstacles are those it began with.
    void Scan() override;
    /// Scans up to `nodes` more nodes into a side buffer, leaving the graph as it is. Once every
    /// node is done with the obstacles unchanged since the first, the result becomes the graph
    /// exactly as Scan() would have set it; a change starts it over. Returns whether the graph
    /// now holds a scan of the obstacles as they stand. Spreads the cost of a full scan that
    /// is known to come (a level's bots rescan as they spawn) over the frames before it.
    bool ScanAhead(int nodes);
    /// Queues a rescan of the nodes whose test circle can reach `bounds`. Queued boxes are
    /// applied together, against the physics world as it stands then, by FlushUpdates: traps
    /// that move every frame cost one transform sync per frame, not one per request.
    void UpdateGraphs(const Bounds& bounds) override;
    /// Applies the queued boxes, then frees the nodes earlier updates blocked where nothing
    /// covers them any more (an obstacle that moved on or shrank between updates).
    void FlushUpdates() override;

    // Flat layout for the search: padded row-major arrays of (width + 2) x (depth + 2).
    int paddedWidth() const { return width_ + 2; }
    int Padded(GridPoint p) const { return (p.y + 1) * (width_ + 2) + p.x + 1; }
    GridPoint Unpadded(int index) const {
        return {index % (width_ + 2) - 1, index / (width_ + 2) - 1};
    }
    const std::uint8_t* walkableData() const { return walkable_.data(); }
    const std::uint8_t* moveData() const { return moves_.data(); }

private:
    /// A point in the frame loop between which obstacles cannot move: frame and physics step.
    struct Moment {
        long frame = -1, physicsSteps = -1;
        bool operator==(const Moment&) const = default;
    };
    static Moment CurrentMoment();

    /// What a scan's result depends on besides the node layout.
    struct ObstacleStamp {
        std::uint64_t changes = 0;  // the physics world's change count on the obstacle layers
        std::uint32_t mask = 0;
        float diameter = 0;
        bool operator==(const ObstacleStamp&) const = default;
    };
    /// The stamp of the obstacles as they stand; syncs the physics world first.
    ObstacleStamp SyncedObstacles() const;
    bool HoldsScanOf(const ObstacleStamp& now) const;
    /// Carries the side buffer on by up to `nodes` nodes, from the start when it was begun
    /// with other obstacles.
    void ScanIntoBuffer(const ObstacleStamp& now, int nodes);
    /// Makes the finished side buffer the graph, as a full scan would.
    void CommitBuffer(const ObstacleStamp& now);
    void ForgetScans();

    float CollisionRadius() const;
    bool ObstacleAt(Vec2 centre) const;
    GridRect Clamp(GridRect r) const;
    /// Recomputes the move masks of `changed` and the ring of nodes around it.
    void RefreshMoves(GridRect changed);
    std::uint8_t ComputeMoves(int paddedIndex) const;

    int width_ = 0, depth_ = 0;
    float nodeSize_ = 1;
    std::vector<std::uint8_t> walkable_;  // 1 walkable, 0 blocked; the border is blocked
    std::vector<std::uint8_t> moves_;
    std::vector<Bounds> queued_;           // update boxes waiting for FlushUpdates
    OverlapArea nearUpdate_;               // the obstacles around the box being applied
    std::vector<GridRect> applied_;        // the boxes the flush under way has applied
    std::vector<int> changed_;             // padded indices of nodes updates have blocked
    std::vector<std::uint8_t> isChanged_;  // membership of changed_, per padded index
    std::uint64_t version_ = 0;
    Moment lastFlush_;  // when the queued boxes and the blocked nodes were last rechecked
    std::uint64_t obstaclesCheckedAt_ = ~0ull;  // physics change count at the last recheck
    // The last full scan: what it saw, and the walkability version it left.
    std::optional<ObstacleStamp> scanned_;
    std::uint64_t scannedVersion_ = 0;
    // A scan under way: blocked flags of the first `bufferDone_` nodes, row-major, unpadded.
    std::vector<std::uint8_t> buffer_;
    int bufferDone_ = 0;
    std::optional<ObstacleStamp> bufferStamp_;
};

template <class F>
void GridGraph::SetWalkableWhere(GridRect rect, F&& walkable) {
    rect = Clamp(rect);
    if (rect.Empty()) return;
    bool changed = false;
    for (int y = rect.yMin; y <= rect.yMax; ++y)
        for (int x = rect.xMin; x <= rect.xMax; ++x) {
            std::uint8_t v = walkable(GridPoint{x, y}) ? 1 : 0;
            std::uint8_t& cell = walkable_[Padded({x, y})];
            changed |= cell != v;
            cell = v;
        }
    if (!changed) return;
    ++version_;
    RefreshMoves(rect);
}

template <class F>
void GridGraph::ScanWith(F&& blocked) {
    for (int i : changed_) isChanged_[i] = 0;
    changed_.clear();
    SetWalkableWhere({0, 0, width_ - 1, depth_ - 1},
                     [&](GridPoint p) { return !blocked(NodePosition(p)); });
}

template <class F>
void GridGraph::UpdateNodesWith(GridRect rect, F&& blocked) {
    rect = Clamp(rect);
    if (rect.Empty()) return;
    bool changed = false;
    for (int y = rect.yMin; y <= rect.yMax; ++y)
        for (int x = rect.xMin; x <= rect.xMax; ++x) {
            const int i = Padded({x, y});
            const std::uint8_t v = blocked(NodePosition({x, y})) ? 0 : 1;
            if (walkable_[i] && !v && !isChanged_[i]) {
                isChanged_[i] = 1;
                changed_.push_back(i);
            }
            changed |= walkable_[i] != v;
            walkable_[i] = v;
        }
    if (!changed) return;
    ++version_;
    RefreshMoves(rect);
}

template <class F>
void GridGraph::RecheckChangedNodes(F&& blocked) {
    for (size_t k = 0; k < changed_.size();) {
        const int i = changed_[k];
        const GridPoint p = Unpadded(i);
        const std::uint8_t v = blocked(NodePosition(p)) ? 0 : 1;
        if (walkable_[i] != v) {
            walkable_[i] = v;
            ++version_;
            RefreshMoves({p.x, p.y, p.x, p.y});
        }
        if (!v) {
            ++k;
            continue;
        }
        isChanged_[i] = 0;
        changed_[k] = changed_.back();
        changed_.pop_back();
    }
}

}  // namespace platform::pathfinding
