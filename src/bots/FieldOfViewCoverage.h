#pragma once
// How well a view mesh matches what lies in sight: a grid of sample points over the disc of the
// cone's reach, each tested for a clear line from the character and for lying inside the mesh
// as drawn. For benchmarks, tests and the round dump; the game itself never calls it.
#include <cstdint>

namespace game {

class FieldOfView;

struct ViewCoverage {
    int64_t samples = 0;      ///< sample points within viewRadius
    int64_t inSight = 0;      ///< ... with no obstacle between them and the character
    int64_t inMesh = 0;       ///< ... inside the view mesh
    int64_t leftOut = 0;      ///< in sight but outside the mesh
    int64_t beyondSight = 0;  ///< inside the mesh but out of sight (behind or inside a wall)

    /// Share of the floor in sight that the mesh leaves out.
    double leftOutShare() const { return inSight ? static_cast<double>(leftOut) / inSight : 0; }
    /// Share of the mesh's area that lies out of sight.
    double beyondShare() const { return inMesh ? static_cast<double>(beyondSight) / inMesh : 0; }

    ViewCoverage& operator+=(const ViewCoverage& o);
};

/// Samples the cone's last rebuilt mesh on a square grid of `spacing` world units. The mesh
/// must be a fan around its vertex 0, as FieldOfView builds it.
ViewCoverage MeasureViewCoverage(const FieldOfView& fov, float spacing);

}  // namespace game
