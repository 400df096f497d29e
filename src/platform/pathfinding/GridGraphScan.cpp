// The grid graph's view of the physics world: which nodes obstacle colliders cover.
#include "platform/pathfinding/GridGraph.h"
#include "platform/physics/Physics2D.h"

namespace platform::pathfinding {

float GridGraph::CollisionRadius() const { return collisionDiameter * nodeSize_ * 0.5f; }

bool GridGraph::ObstacleAt(Vec2 centre) const {
    return Physics2D::OverlapCircle(centre, CollisionRadius(), obstacleLayerMask) != nullptr;
}

void GridGraph::Scan() {
    Physics2D::SyncTransforms();
    ScanWith([this](Vec2 c) { return ObstacleAt(c); });
}

void GridGraph::UpdateGraphs(const Bounds& bounds) {
    Physics2D::SyncTransforms();  // a trap asks right after moving its transform
    const float r = CollisionRadius();
    const GridRect rect = NodesInBox(bounds.min() - Vec2(r, r), bounds.max() + Vec2(r, r));
    UpdateNodesWith(rect, [this](Vec2 c) { return ObstacleAt(c); });
}

void GridGraph::RecheckChangedNodes() {
    if (changed_.empty()) return;
    Physics2D::SyncTransforms();
    RecheckChangedNodes([this](Vec2 c) { return ObstacleAt(c); });
}

}  // namespace platform::pathfinding
