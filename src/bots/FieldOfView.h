#pragma once
// The player's view cone: a fan of rays swept around the character after every frame's updates,
// each stopping at the first obstacle, joined into a mesh that reveals what lies in sight. Where
// neighbouring rays disagree, a short bisection finds the corner between them, so wall edges
// stay sharp with few rays.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/physics/RayFan.h"
#include "platform/physics/RayHit.h"

namespace platform {
class Mesh;
class MeshFilter;
class SceneObject;
}  // namespace platform

namespace game {

class FieldOfView : public platform::Component {
public:
    /// One ray of the sweep.
    struct ViewCastInfo {
        bool hit = false;
        platform::Vec3 point;  ///< the hit point (z = 0), or the end of a ray of full length
        float dst = 0;         ///< length of the ray up to `point`
        float angle = 0;       ///< degrees, clockwise from world up
    };
    /// The two sides of an edge found by FindEdge; (0, 0, 0) stands for no point found.
    struct EdgeInfo {
        platform::Vec3 pointA;
        platform::Vec3 pointB;
    };

    float viewRadius = 6;           ///< world units: ray length
    float viewAngle = 360;          ///< degrees: width of the sweep, 0 to 360
    uint32_t obstacleMask = 0;      ///< layers that stop the rays
    float meshResolution = 0.5f;    ///< rays per degree
    int edgeResolveIterations = 6;  ///< bisection steps per edge
    float edgeDstThreshold = 0.3f;  ///< distance jump between two hits that counts as an edge
    /// Holder of the mesh's filter and renderer, at the character's origin with no turn or scale
    /// of its own (the vertices are in the character's local space). Switched on on enabling.
    platform::Ref<platform::SceneObject> meshObject;
    platform::Ref<platform::MeshFilter> viewMeshFilter;  ///< receives the view mesh

    // Working values of a rebuild.
    std::shared_ptr<platform::Mesh> viewMesh;  ///< named "View Mesh"; a fresh one per enabling
    int stepCount = 0;
    float stepAngleSize = 0;
    std::vector<platform::Vec3> viewPoints;  ///< world space, in sweep order
    ViewCastInfo oldViewCast;
    ViewCastInfo newViewCast;
    bool edgeDstThresholdExceeded = false;
    EdgeInfo edge;
    int vertexCount = 0;
    std::vector<platform::Vec3> vertices;
    std::vector<int> triangles;
    float minAngle = 0;
    float maxAngle = 0;
    platform::Vec3 minPoint;
    platform::Vec3 maxPoint;
    ViewCastInfo newViewCastEdge;
    bool edgeDstThresholdExceededEdge = false;
    platform::Vec3 dir;
    platform::RayHit hit;

    /// The unit vector (sin a, cos a, 0) of an angle in degrees clockwise from world up; unless
    /// `angleIsGlobal`, the object's z rotation is added to the angle first.
    platform::Vec3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;

    /// Rays cast by the rebuild that made the current mesh: the sweep's plus the edge searches'.
    int raysCast() const { return raysCast_; }
    /// Meshes built since start. A frame in which nothing that shapes the mesh has changed
    /// (the character, these values, the obstacles in reach) keeps the last one and adds none.
    uint64_t rebuilds() const { return rebuilds_; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    ViewCastInfo ViewCast(float globalAngle);
    /// ViewCast with the direction of `globalAngle` already at hand.
    ViewCastInfo ViewCastAlong(float globalAngle, platform::Vec3 direction);
    EdgeInfo FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast);
    void DrawFieldOfView();
    /// Hands the rebuilt vertices and triangles to the mesh.
    void FillMesh();

    /// Whether the mesh of the last rebuild is still the one a rebuild would make now.
    bool MeshStillHolds(float startAngle) const;

    platform::Vec3 origin_;  // the object's position, taken once per rebuild
    // The sweep's ray directions, kept while its angles stay the same: a rebuild then needs
    // no sine or cosine but the edge searches'.
    std::vector<platform::Vec3> sweepDirs_;
    float sweepStart_ = 0, sweepStep_ = 0;
    platform::RayFan fan_;   // every ray of a rebuild starts at origin_ with the same reach
    // What shaped the last rebuilt mesh, besides the obstacles the fan watches.
    struct Shape {
        float viewRadius, viewAngle, meshResolution, edgeDstThreshold, startAngle;
        int edgeResolveIterations;
        uint32_t obstacleMask;
        platform::Vec3 localX, localY;  // world unit steps from origin_ in local space
        bool operator==(const Shape&) const = default;
    };
    Shape ShapeNow(float startAngle) const;
    Shape built_{};
    bool meshBuilt_ = false;  // built_ and the mesh belong together
    uint64_t rebuilds_ = 0;
    int raysCast_ = 0;
    bool reportedNoSteps_ = false;
};

}  // namespace game
