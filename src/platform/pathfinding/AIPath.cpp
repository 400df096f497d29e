#include "platform/pathfinding/AIPath.h"

#include <cmath>

#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/pathfinding/AstarPath.h"
#include "platform/physics/Rigidbody2D.h"

namespace platform::pathfinding {

bool AIPath::HasDestination() const {
    return std::isfinite(destination.x) && std::isfinite(destination.y);
}

void AIPath::OnEnable() {
    sinceSearch_ = repathRate;
}  // switched back on: plan again soon

void AIPath::OnFirstUpdate() {
    if (canSearch) SearchPath();
}

void AIPath::Update() {
    if (!canSearch) return;
    sinceSearch_ += Time::deltaTime();
    if (sinceSearch_ >= repathRate) SearchPath();
}

void AIPath::SearchPath() {
    sinceSearch_ = 0;
    onSearchPath.Invoke();
    const Vec2 position = transform().position().xy();
    AstarPath* astar = AstarPath::active();
    if (!HasDestination() || !astar)
        path_.Clear();
    else
        astar->SearchPath(position, destination.xy(), path_);
    waypoint_ = path_.found ? 1 : 0;  // point 0 is where the agent stands
    node_ = 0;
    if (GridGraph* graph = astar ? astar->FirstGridGraph() : nullptr)
        checkedVersion_ = graph->version();
    AdvanceWaypoint(position);
    UpdateReached(position);
}

void AIPath::PhysicsStep() {
    const Vec2 position = transform().position().xy();
    if (path_.found && repathWhenBlocked && canSearch) CheckPathAhead(position);
    if (path_.found) {
        AdvanceWaypoint(position);
        UpdateReached(position);
    }
    desiredVelocity_ = Steer(position);
    if (!canMove) return;
    if (!body_) body_ = GetComponent<Rigidbody2D>();
    Rigidbody2D* body = body_.get();
    if (!body) return;
    const float dt = Time::fixedDeltaTime();
    const Vec2 v = body->velocity();
    Vec2 change = desiredVelocity_ - v;
    const float most = maxAcceleration * dt;
    if (maxAcceleration > 0 && change.SqrLength() > most * most)
        change = change.Normalized() * most;
    body->SetVelocity(v + change);
    if (enableRotation && desiredVelocity_.SqrLength() > 1e-8f) Turn(desiredVelocity_, dt);
}

void AIPath::CheckPathAhead(Vec2 position) {
    AstarPath* astar = AstarPath::active();
    GridGraph* graph = astar ? astar->FirstGridGraph() : nullptr;
    if (!graph || graph->version() == checkedVersion_) return;
    checkedVersion_ = graph->version();
    const auto& nodes = path_.nodes;
    // The agent moves less than a node per step: its node is one of the next few of the path.
    constexpr size_t kLookAhead = 8;
    const GridPoint here = graph->NodeAt(position);
    for (size_t i = node_; i < nodes.size() && i < node_ + kLookAhead; ++i)
        if (nodes[i] == here) {
            node_ = i;
            break;
        }
    for (size_t i = node_ + 1; i < nodes.size(); ++i)
        if (!graph->Contains(nodes[i]) || !graph->IsWalkable(nodes[i])) {
            SearchPath();
            return;
        }
}

void AIPath::AdvanceWaypoint(Vec2 position) {
    const auto& points = path_.vectorPath;
    const float near = pickNextWaypointDist * pickNextWaypointDist;
    while (waypoint_ + 1 < points.size() && (points[waypoint_] - position).SqrLength() <= near)
        ++waypoint_;
}

void AIPath::UpdateReached(Vec2 position) {
    reachedEndOfPath_ = path_.found && waypoint_ + 1 >= path_.vectorPath.size() &&
                        Vec2::Distance(position, path_.vectorPath.back()) <= endReachedDistance;
}

Vec2 AIPath::Steer(Vec2 position) {
    if (!path_.found || reachedEndOfPath_ || waypoint_ >= path_.vectorPath.size()) return {};
    const auto& points = path_.vectorPath;
    const Vec2 toCorner = points[waypoint_] - position;
    const float d = toCorner.Length();
    if (d < 1e-5f) return {};
    // Only a way shorter than the slowdown distance matters: the sum stops once past it.
    float remaining = d;
    for (size_t i = waypoint_ + 1; i < points.size() && remaining < slowdownDistance; ++i)
        remaining += Vec2::Distance(points[i - 1], points[i]);
    float speed = std::max(maxSpeed, 0.f);
    if (remaining < slowdownDistance) speed *= remaining / slowdownDistance;
    return toCorner / d * speed;
}

void AIPath::Turn(Vec2 direction, float dt) {
    const float target = mathf::FacingAngle(direction);
    Transform& t = transform();
    float next = target;
    if (rotationSpeed > 0) {
        const float current = t.rotationZ();
        float delta = std::remainder(target - current, 360.f);  // shortest way round, -180..180
        const float step = rotationSpeed * dt;
        if (!(std::fabs(delta) <= step)) next = current + std::copysign(step, delta);
    }
    // Facing its travel already, as on every straight: setting the very same angle again (to
    // the sign of a zero) would only tell the renderers and the physics world of a move that
    // is none.
    const float parent = t.parent() ? t.parent()->rotationZ() : 0.f;
    const float local = next - parent, now = t.localEulerAngles().z;
    if (local == now && std::signbit(local) == std::signbit(now)) return;
    t.SetRotationZ(next);
}

}  // namespace platform::pathfinding
