#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/SceneObject.h"

namespace platform {

/// Bounds of a `size` quad centred on the transform, turned and scaled with it.
Rect QuadBounds(const Transform& t, Vec2 size) {
    Vec3 s = t.lossyScale();
    Vec2 half{std::fabs(size.x * s.x) / 2, std::fabs(size.y * s.y) / 2};
    Vec2 r = t.right(), u = t.up();
    Vec2 extent{std::fabs(r.x) * half.x + std::fabs(u.x) * half.y,
                std::fabs(r.y) * half.x + std::fabs(u.y) * half.y};
    return Rect::Centered(t.position().xy(), extent * 2);
}

bool SpriteRenderer::WorldBounds(Rect& out) const {
    if (sprite.empty()) return false;
    out = QuadBounds(transform(), size);
    return true;
}

}  // namespace platform
