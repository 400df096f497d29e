// The grid graph's view of the physics world: which nodes obstacle colliders cover.
#include <algorithm>

#include "platform/Engine.h"
#include "platform/pathfinding/GridGraph.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform::pathfinding {

GridGraph::Moment GridGraph::CurrentMoment() {
    if (!Engine::Exists()) return {};
    const Engine::Clock& clock = Engine::Current().clock();
    return {clock.frame, clock.physicsSteps};
}

float GridGraph::CollisionRadius() const {
    return collisionDiameter * nodeSize_ * 0.5f;
}

bool GridGraph::ObstacleAt(Vec2 centre) const {
    return Physics2D::OverlapCircle(centre, CollisionRadius(), obstacleLayerMask) != nullptr;
}

bool GridGraph::FreePointBeside(GridPoint end, Vec2 point) const {
    if (!IsOnGrid(point) || !ObstacleAt(NodePosition(NodeAt(point)))) return false;
    const float clearance = 0.1f * nodeSize_;  // not touching the obstacle's surface
    if (Physics2D::OverlapCircle(point, clearance, obstacleLayerMask)) return false;
    const Vec2 from = NodePosition(end);
    const Vec2 way = point - from;
    const float length = way.Length();
    return length < 1e-6f || !Physics2D::Raycast(from, way, length, obstacleLayerMask).hit;
}

namespace {
// Queries skip colliders whose destroy is pending, yet those leave the simulation (and change
// its count) only once it is carried out: a result kept from before cannot be trusted then.
bool DestroysPending() {
    return Engine::Exists() && Engine::Current().destroysPending();
}
}  // namespace

GridGraph::ObstacleStamp GridGraph::SyncedObstacles() const {
    Physics2D::SyncTransforms();
    return {PhysicsWorld::Get().ChangeCount(obstacleLayerMask), obstacleLayerMask,
            collisionDiameter};
}

bool GridGraph::HoldsScanOf(const ObstacleStamp& now) const {
    return scanned_ && *scanned_ == now && scannedVersion_ == version_ && !DestroysPending();
}

void GridGraph::ForgetScans() {
    scanned_.reset();
    bufferStamp_.reset();
    bufferDone_ = 0;
}

void GridGraph::ScanIntoBuffer(const ObstacleStamp& now, int nodes) {
    const int count = nodeCount();
    if (bufferStamp_ != now || buffer_.size() != static_cast<size_t>(count)) {
        buffer_.assign(static_cast<size_t>(count), 0);
        bufferDone_ = 0;
        bufferStamp_ = now;
    }
    const int end = std::min(count, bufferDone_ + std::max(nodes, 0));
    for (; bufferDone_ < end; ++bufferDone_) {
        const GridPoint p{bufferDone_ % width_, bufferDone_ / width_};
        buffer_[static_cast<size_t>(bufferDone_)] = ObstacleAt(NodePosition(p)) ? 1 : 0;
    }
}

void GridGraph::CommitBuffer(const ObstacleStamp& now) {
    queued_.clear();  // the full scan sees everything they would
    for (int i : changed_) isChanged_[i] = 0;
    changed_.clear();
    SetWalkableWhere({0, 0, width_ - 1, depth_ - 1}, [this](GridPoint p) {
        return buffer_[static_cast<size_t>(p.y * width_ + p.x)] == 0;
    });
    scanned_ = now;
    scannedVersion_ = version_;
    bufferStamp_.reset();
    bufferDone_ = 0;
}

void GridGraph::Scan() {
    queued_.clear();
    const ObstacleStamp now = SyncedObstacles();
    if (HoldsScanOf(now)) return;
    if (DestroysPending()) bufferStamp_.reset();  // what it holds may not be what queries see
    ScanIntoBuffer(now, nodeCount());
    CommitBuffer(now);
}

bool GridGraph::ScanAhead(int nodes) {
    const ObstacleStamp now = SyncedObstacles();
    if (HoldsScanOf(now)) return true;
    ScanIntoBuffer(now, nodes);
    if (bufferDone_ < nodeCount() || DestroysPending()) return false;
    CommitBuffer(now);
    return true;
}

void GridGraph::UpdateGraphs(const Bounds& bounds) {
    queued_.push_back(bounds);
}

void GridGraph::FlushUpdates() {
    if (queued_.empty() && changed_.empty()) return;
    // Obstacles move between physics steps and frames, and ask for an update when they do. With
    // nothing newly asked for, the nodes they left behind were rechecked at this very moment
    // already: a burst of searches pays the transform sync once, not once per search.
    const Moment now = CurrentMoment();
    if (queued_.empty() && now == lastFlush_) return;
    lastFlush_ = now;
    // Traps ask right after moving their transforms; queries only see moves once synced.
    Physics2D::SyncTransforms();
    // Nodes blocked earlier can only come free when some obstacle changed since.
    const std::uint64_t obstacles = PhysicsWorld::Get().ChangeCount(obstacleLayerMask);
    if (queued_.empty() && obstacles == obstaclesCheckedAt_) return;
    obstaclesCheckedAt_ = obstacles;
    const float r = CollisionRadius();
    applied_.clear();
    for (const Bounds& b : queued_) {
        const GridRect rect = NodesInBox(b.min() - Vec2(r, r), b.max() + Vec2(r, r));
        if (rect.Empty()) continue;
        // What can block a node of the box is gathered once for all of them.
        nearUpdate_.Gather(NodePosition({rect.xMin, rect.yMin}) - Vec2(r, r),
                           NodePosition({rect.xMax, rect.yMax}) + Vec2(r, r), obstacleLayerMask);
        UpdateNodesWith(rect, [&](Vec2 c) { return nearUpdate_.OverlapCircle(c, r) != nullptr; });
        applied_.push_back(rect);
    }
    queued_.clear();
    // A node one of those boxes has just set holds the answer asking again would give: only
    // the ones left behind outside them are asked of the world.
    RecheckChangedNodes([this](Vec2 c) {
        const GridPoint p = NodeAt(c);
        for (const GridRect& rect : applied_)
            if (p.x >= rect.xMin && p.x <= rect.xMax && p.y >= rect.yMin && p.y <= rect.yMax)
                return !IsWalkable(p);
        return ObstacleAt(c);
    });
}

}  // namespace platform::pathfinding
