#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/Rect.h"

namespace platform {

/// A run-time triangle mesh in its object's local space. Meshes are shared: several filters
/// may hold the same one (copies of the view cone show its current shape at their places).
class Mesh {
public:
    std::string name;
    std::vector<Vec3> vertices;
    /// Three vertex indices per triangle. Triangles naming a missing vertex are not drawn.
    std::vector<int> triangles;
    /// Optional per-vertex colours (one per vertex, multiplied with the renderer's colour).
    std::vector<Color> colors;
    std::vector<Vec3> normals;

    /// Empties the vertices, triangles, colours and normals; keeps the name.
    void Clear();
    /// One normal per vertex: every triangle of a flat mesh faces the camera (-z).
    void RecalculateNormals();
    /// Local bounds of the vertices; false for a mesh without vertices.
    bool Bounds(Rect& out) const;
};

}  // namespace platform
