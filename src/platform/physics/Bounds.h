#pragma once
#include <algorithm>

#include "platform/Math.h"

namespace platform {

/// An axis-aligned box in world units, described by its centre and full size.
struct Bounds {
    Vec2 center;
    Vec2 size;

    static Bounds FromMinMax(Vec2 lo, Vec2 hi) { return {(lo + hi) * 0.5f, hi - lo}; }

    Vec2 extents() const { return size * 0.5f; }
    Vec2 min() const { return center - extents(); }
    Vec2 max() const { return center + extents(); }

    /// Edges included: a point on the boundary is inside.
    bool Contains(Vec2 p) const {
        Vec2 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    }
    /// Touching edges count as intersecting.
    bool Intersects(const Bounds& o) const {
        Vec2 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && c.x <= b.x && a.y <= d.y && c.y <= b.y;
    }
    /// Grows the box to take in `p`.
    void Encapsulate(Vec2 p) {
        Vec2 lo = min(), hi = max();
        *this = FromMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y)},
                           {std::max(hi.x, p.x), std::max(hi.y, p.y)});
    }
    /// Grows the full size by `amount` on both axes.
    void Expand(float amount) { size += Vec2{amount, amount}; }

    bool operator==(const Bounds&) const = default;
};

}  // namespace platform
