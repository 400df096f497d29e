#pragma once
// A path-following agent: plans a path on the active AstarPath's grid to its destination and
// drives its object's Rigidbody2D along it by velocity, optionally turning the object to face
// where it goes.
#include <cstdint>
#include <limits>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/pathfinding/Path.h"

namespace platform {
class Rigidbody2D;
}

namespace platform::pathfinding {

class AIPath : public Component {
public:
    /// Where to go (z is ignored). Starts out unset (infinite): no path is searched until set.
    Vec3 destination{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                     0};
    /// Top speed in world units per second.
    float maxSpeed = 1.f;
    /// Permission to move: while false the agent leaves its body alone.
    bool canMove = true;
    /// Whether the agent re-plans on its own every `repathRate` seconds.
    bool canSearch = true;
    /// Seconds of game time between automatic path searches.
    float repathRate = 0.5f;
    /// Whether the agent searches again at once when a graph update blocks a node of its path
    /// still ahead (a trap coming out across it), instead of walking on until its next periodic
    /// search.
    bool repathWhenBlocked = true;
    /// Velocity change per second, world units / s^2; 0 or less sets the velocity outright.
    /// A finite value lets impulses from elsewhere (a dash) play out before steering takes over.
    float maxAcceleration = 20.f;
    /// Distance from the end of the path at which the end counts as reached.
    float endReachedDistance = 0.1f;
    /// Within this distance of the end the agent slows down proportionally.
    float slowdownDistance = 0.4f;
    /// Distance at which the agent turns towards the next corner of its path.
    float pickNextWaypointDist = 0.2f;
    /// Whether the agent turns its object to face its travel (local up along the velocity).
    bool enableRotation = true;
    /// Turning speed in degrees per second; 0 or less turns at once.
    float rotationSpeed = 720.f;

    /// Invoked at the start of every path search, before the destination is read; the
    /// destination follower refreshes the destination from here.
    Event<> onSearchPath;

    /// True while the agent has a path and stands within `endReachedDistance` of its end.
    bool reachedEndOfPath() const { return reachedEndOfPath_; }
    /// Whether the last search found a path.
    bool hasPath() const { return path_.found; }
    /// The current path (empty when there is none).
    const Path& path() const { return path_; }
    /// The velocity the agent asked of its body in its last physics step.
    Vec2 desiredVelocity() const { return desiredVelocity_; }

    /// Searches a path to the destination at once (the active AstarPath answers immediately).
    /// Without a destination, an AstarPath or a reachable goal, the agent ends up without a
    /// path and brakes to a stop.
    void SearchPath();

    void OnEnable() override;
    void OnFirstUpdate() override;
    void Update() override;
    void PhysicsStep() override;

private:
    bool HasDestination() const;
    /// Moves on to the next corner once the current one is close or passed.
    void AdvanceWaypoint(Vec2 position);
    /// Velocity towards the current corner, slowed near the end; zero once the end is reached.
    Vec2 Steer(Vec2 position);
    void Turn(Vec2 direction, float dt);
    void UpdateReached(Vec2 position);
    /// Searches again when the grid changed and a node of the path ahead is now blocked.
    void CheckPathAhead(Vec2 position);

    Ref<Rigidbody2D> body_;
    Path path_;
    size_t waypoint_ = 0;
    size_t node_ = 0;                   // index in path_.nodes of the node the agent was last on
    std::uint64_t checkedVersion_ = 0;  // grid version the path ahead was last checked against
    float sinceSearch_ = 0;
    bool reachedEndOfPath_ = false;
    Vec2 desiredVelocity_{};
};

}  // namespace platform::pathfinding
