#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/SceneObject.h"

namespace platform {
SpriteRenderer::SpriteRenderer() : Renderer(ShapeTable::Get().Acquire()) {}

bool SpriteRenderer::WorldBounds(Rect& out) const {
    if (sprite.empty()) return false;
    // A `size` quad centred on the object, turned and scaled with it.
    const Vec2 size = this->size;
    const WorldPose& p = worldPose();
    Vec2 half{std::fabs(size.x * p.scale.x) / 2, std::fabs(size.y * p.scale.y) / 2};
    Vec2 extent{std::fabs(p.right.x) * half.x + std::fabs(p.up.x) * half.y,
                std::fabs(p.right.y) * half.x + std::fabs(p.up.y) * half.y};
    out = Rect::Centered(p.position, extent * 2);
    return true;
}

}  // namespace platform
