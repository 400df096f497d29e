#include "platform/physics/CircleCollider2D.h"

#include <algorithm>

namespace platform {

void CircleCollider2D::SetRadius(float radius) {
    radius = std::max(radius, 0.f);
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

ColliderShape CircleCollider2D::LocalShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Circle;
    s.center = offset();
    s.radius = radius_;
    return s;
}

}  // namespace platform
