#pragma once
#include <algorithm>

#include "platform/Math.h"

namespace platform {

/// An axis-aligned rectangle: its lower-left corner (x, y) and its size. In world units, canvas
/// units or pixels, as the caller says; y grows upward except in immediate-mode GUI rectangles.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static constexpr Rect MinMax(Vec2 min, Vec2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    static constexpr Rect Centered(Vec2 centre, Vec2 size) {
        return {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr Vec2 size() const { return {width, height}; }

    /// Edges included, so a point on the border of a control is inside it.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax();
    }
    /// True when the two share any area or touch along an edge.
    constexpr bool Overlaps(const Rect& o) const {
        return x <= o.xMax() && o.x <= xMax() && y <= o.yMax() && o.y <= yMax();
    }
    /// The smallest rectangle holding both.
    constexpr Rect Union(const Rect& o) const {
        return MinMax({std::min(x, o.x), std::min(y, o.y)},
                      {std::max(xMax(), o.xMax()), std::max(yMax(), o.yMax())});
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace platform
