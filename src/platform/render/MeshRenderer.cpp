#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/render/MeshFilter.h"

namespace platform {

bool MeshRenderer::WorldBounds(Rect& out) const {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->vertices.empty()) return false;
    const auto& vertices = filter->mesh->vertices;
    Vec2 lo{}, hi{};
    bool first = true;
    transform().TransformPoints(vertices.data(), vertices.size(), [&](Vec3 world) {
        Vec2 w = world.xy();
        if (first) lo = hi = w, first = false;
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    });
    out = Rect::MinMax(lo, hi);
    return true;
}

}  // namespace platform
