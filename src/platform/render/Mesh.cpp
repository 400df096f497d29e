#include "platform/render/Mesh.h"

#include <algorithm>

namespace platform {

void Mesh::Clear() {
    vertices.clear();
    triangles.clear();
    colors.clear();
    normals.clear();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3{0, 0, -1});
}

bool Mesh::Bounds(Rect& out) const {
    if (vertices.empty()) return false;
    Vec2 lo = vertices[0].xy(), hi = lo;
    for (const Vec3& v : vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
    }
    out = Rect::MinMax(lo, hi);
    return true;
}

}  // namespace platform
