#include "platform/physics/BoxCollider2D.h"

#include <algorithm>

namespace platform {

void BoxCollider2D::SetSize(Vec2 size) {
    size = {std::max(size.x, 0.f), std::max(size.y, 0.f)};
    if (size_ == size) return;
    size_ = size;
    ShapeChanged();
}

ColliderShape BoxCollider2D::LocalShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = offset();
    s.halfSize = size_ * 0.5f;
    return s;
}

}  // namespace platform
