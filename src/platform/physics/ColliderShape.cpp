#include "platform/physics/ColliderShape.h"

#include <cmath>

#include "platform/SceneObject.h"

namespace platform {
namespace {

Vec2 Abs(Vec2 v) {
    return {std::fabs(v.x), std::fabs(v.y)};
}
Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

/// Composes local transforms from `o` up to (not including) `stop`.
Frame2D Walk(const SceneObject& o, const SceneObject* stop) {
    const Transform& t = o.transform();
    Frame2D f{t.localPosition().xy(), t.localEulerAngles().z, t.localScale().xy()};
    for (const SceneObject* a = o.parent(); a && a != stop; a = a->parent()) {
        const Transform& at = a->transform();
        f.position = mathf::Rotate(Mul(f.position, at.localScale().xy()), at.localEulerAngles().z) +
                     at.localPosition().xy();
        f.rotation += at.localEulerAngles().z;
        f.scale = Mul(f.scale, at.localScale().xy());
    }
    return f;
}

}  // namespace

ColliderShape ColliderShape::Place(const ColliderShape& local, const Frame2D& frame,
                                   Vec2 sizeScale) {
    ColliderShape s = local;
    s.center = frame.position + mathf::Rotate(Mul(local.center, frame.scale), frame.rotation);
    Vec2 a = Abs(sizeScale);
    if (local.kind == Kind::Circle) {
        s.radius = local.radius * std::max(a.x, a.y);
        s.angle = 0;
    } else {
        s.halfSize = Mul(local.halfSize, a);
        s.angle = local.angle + frame.rotation;
    }
    return s;
}

bool ColliderShape::Degenerate() const {
    if (kind == Kind::Circle) return !(radius > kMinExtent);
    return !(halfSize.x > kMinExtent && halfSize.y > kMinExtent);
}

float ColliderShape::Area() const {
    if (Degenerate()) return 0;
    if (kind == Kind::Circle) return std::numbers::pi_v<float> * radius * radius;
    return 4 * halfSize.x * halfSize.y;
}

float ColliderShape::InertiaPerMass() const {
    float own = kind == Kind::Circle
                    ? 0.5f * radius * radius
                    : (4 * halfSize.x * halfSize.x + 4 * halfSize.y * halfSize.y) / 12.f;
    return own + center.SqrLength();
}

Bounds ColliderShape::bounds() const {
    if (kind == Kind::Circle) return {center, Vec2{radius, radius} * 2};
    float r = angle * mathf::kDeg2Rad, c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
    Vec2 ext{c * halfSize.x + s * halfSize.y, s * halfSize.x + c * halfSize.y};
    return {center, ext * 2};
}

Vec2 ColliderShape::ClosestPoint(Vec2 p) const {
    if (kind == Kind::Circle) {
        Vec2 d = p - center;
        float len = d.Length();
        if (len <= radius) return p;
        return center + d * (radius / len);
    }
    Vec2 local = mathf::Rotate(p - center, -angle);
    Vec2 clamped{std::clamp(local.x, -halfSize.x, halfSize.x),
                 std::clamp(local.y, -halfSize.y, halfSize.y)};
    if (clamped == local) return p;
    return center + mathf::Rotate(clamped, angle);
}

bool ColliderShape::Contains(Vec2 p) const {
    if (kind == Kind::Circle) return (p - center).SqrLength() <= radius * radius;
    Vec2 local = mathf::Rotate(p - center, -angle);
    return std::fabs(local.x) <= halfSize.x && std::fabs(local.y) <= halfSize.y;
}

Frame2D WorldFrame(const SceneObject& o) {
    return Walk(o, nullptr);
}

Frame2D FrameRelativeTo(const SceneObject& o, const SceneObject& ancestor) {
    return Walk(o, &ancestor);
}

uint64_t ParentChainSignature(const SceneObject& o) {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (const SceneObject* a = o.parent(); a; a = a->parent())
        h = (h ^ reinterpret_cast<uintptr_t>(a)) * 0x100000001B3ull;
    return h;
}

}  // namespace platform
