#pragma once
// Boxes of static fixtures in a uniform grid of square cells, for rays. A ray walks the cells it
// crosses in order and stops in the first cell it leaves beyond its nearest hit, so it meets
// the few shapes along its way, nearest first, instead of walking a tree of them all. Built for
// fixtures spread evenly over an area, as a maze's walls are; the cell size follows their
// density, and the grid is built again when they outgrow it.
#include <box2d/b2_collision.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace platform::physics_detail {

class RayGrid {
public:
    /// Enters a box with its owner's pointer; returns the proxy id (reused once destroyed).
    int CreateProxy(const b2AABB& box, void* userData);
    /// Takes a proxy out; `id` must be live.
    void DestroyProxy(int id);
    void* GetUserData(int id) const { return entries_[id].user; }
    /// The box a proxy was entered with.
    const b2AABB& GetBox(int id) const { return entries_[id].box; }
    /// Live proxies.
    int size() const { return live_; }
    /// World units per cell side (0 while empty); for tests and benchmarks.
    float cellSize() const { return size_; }

    /// Calls `callback->RayCastCallback(subInput, id)` (as b2DynamicTree::RayCast does) once for
    /// every proxy whose box lies along the ray from input.p1 towards input.p2, up to the
    /// fraction the callbacks leave it at: their return value is the new maxFraction (0 ends
    /// the walk, a negative value leaves it). Proxies come cell by cell from the ray's origin;
    /// none whose shape the ray could meet before the returned fraction is left out, and none
    /// whose box lies clear of the box around the ray as far as that fraction (give or take
    /// the rounding margin the cells are filled with) is handed over.
    template <class Callback>
    void RayCast(Callback* callback, const b2RayCastInput& input);
    /// Calls `visit(id)` once for every proxy whose box overlaps `box`.
    template <class Visit>
    void Query(const b2AABB& box, Visit&& visit);

private:
    struct Entry {
        b2AABB box;
        void* user = nullptr;
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // cells covered; empty range when in `loose_`
        uint32_t stamp = 0;                    // the last ray that tested it
        bool live = false;
        bool loose = false;
    };

    /// The cell column or row of a coordinate, clamped to the grid.
    int Column(float x) const { return Clamped(std::floor((x - x0_) * inv_), nx_); }
    int Row(float y) const { return Clamped(std::floor((y - y0_) * inv_), ny_); }
    static int Clamped(float cell, int n) {
        return cell < 0 ? 0 : cell >= static_cast<float>(n) ? n - 1 : static_cast<int>(cell);
    }
    void Rebuild();
    void Place(int id);
    void Unplace(int id);
    bool Covers(const b2AABB& box) const;
    uint32_t NextStamp();
    /// The part of a ray that can still meet anything, with the rounding margin around it.
    struct Reach {
        b2AABB box;      // around the ray from p1 to the current maxFraction, grown
        b2Vec2 p1, n;    // the ray's origin and a normal to it, |n| = |p2 - p1|
        float side = 0;  // the margin across the ray, in units of n
        Reach(const b2RayCastInput& sub, float pad);
        /// Whether the box may hold a shape the ray meets: it is not wholly to one side of
        /// the ray's line nor beyond its reach, by more than the margin.
        bool Touches(const b2AABB& box) const;
    };
    /// Hands one proxy to the callback unless this ray has already, then brings `reach` up to
    /// date with the ray as the callback left it; false ends the walk.
    template <class Callback>
    bool Offer(Callback* callback, b2RayCastInput& sub, Reach& reach, int id);

    std::vector<Entry> entries_;
    std::vector<int> free_;
    /// A proxy filed in a cell, with a copy of its box: a ray or a query reads the boxes of
    /// a cell in a row and looks up only the proxies they concern.
    struct CellItem {
        b2AABB box;
        int id;
    };
    std::vector<std::vector<CellItem>> cells_;  // row-major, nx_ x ny_
    // Proxies too big for the cells, or not finite: every ray tests their boxes.
    std::vector<int> loose_;
    int nx_ = 0, ny_ = 0;
    float x0_ = 0, y0_ = 0, size_ = 0, inv_ = 0;
    float pad_ = 0;  // boxes are entered this much larger, against rounding at cell borders
    int live_ = 0;
    int builtFor_ = 0;  // live proxies at the last rebuild
    uint32_t stamp_ = 0;
};

inline RayGrid::Reach::Reach(const b2RayCastInput& sub, float pad) : p1(sub.p1) {
    const b2Vec2 d = sub.p2 - sub.p1;
    const b2Vec2 end = sub.p1 + sub.maxFraction * d;
    box.lowerBound = b2Min(sub.p1, end) - b2Vec2(pad, pad);
    box.upperBound = b2Max(sub.p1, end) + b2Vec2(pad, pad);
    n.Set(-d.y, d.x);
    side = pad * (std::fabs(n.x) + std::fabs(n.y));
}

inline bool RayGrid::Reach::Touches(const b2AABB& b) const {
    if (!b2TestOverlap(box, b)) return false;
    // Across the ray: the box's centre from the line, against the box's own spread. Written
    // so that a box of no finite size (NaN on the way) is kept.
    const b2Vec2 c = 0.5f * (b.lowerBound + b.upperBound) - p1;
    const b2Vec2 h = 0.5f * (b.upperBound - b.lowerBound);
    return !(std::fabs(b2Dot(n, c)) > std::fabs(n.x) * h.x + std::fabs(n.y) * h.y + side);
}

template <class Callback>
bool RayGrid::Offer(Callback* callback, b2RayCastInput& sub, Reach& reach, int id) {
    Entry& e = entries_[id];
    if (e.stamp == stamp_) return true;
    e.stamp = stamp_;
    const float value = callback->RayCastCallback(sub, id);
    if (value == 0.0f) return false;
    if (value > 0.0f && value != sub.maxFraction) {
        sub.maxFraction = value;
        reach = Reach(sub, pad_);
    }
    return true;
}

template <class Callback>
void RayGrid::RayCast(Callback* callback, const b2RayCastInput& input) {
    if (live_ == 0) return;
    if (live_ * 2 < builtFor_) Rebuild();  // most of it has gone: tighter bounds
    NextStamp();
    b2RayCastInput sub = input;
    const b2Vec2 p1 = input.p1;
    const b2Vec2 d = input.p2 - input.p1;
    Reach reach(sub, pad_);
    for (int id : loose_) {
        const b2Vec2 end = p1 + sub.maxFraction * d;
        b2AABB tight;
        tight.lowerBound = b2Min(p1, end);
        tight.upperBound = b2Max(p1, end);
        const b2AABB& box = entries_[id].box;
        if (b2TestOverlap(tight, box) && reach.Touches(box) && !Offer(callback, sub, reach, id))
            return;
    }
    if (nx_ == 0) return;
    // The part of the ray inside the grid.
    float t0 = 0, t1 = sub.maxFraction;
    const float lo[2] = {x0_, y0_};
    const float hi[2] = {x0_ + nx_ * size_, y0_ + ny_ * size_};
    const float p[2] = {p1.x, p1.y};
    const float dv[2] = {d.x, d.y};
    for (int a = 0; a < 2; ++a) {
        if (dv[a] == 0) {
            if (p[a] < lo[a] || p[a] > hi[a]) return;
            continue;
        }
        float ta = (lo[a] - p[a]) / dv[a], tb = (hi[a] - p[a]) / dv[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::fmax(t0, ta);
        t1 = std::fmin(t1, tb);
    }
    if (!(t0 <= t1)) return;
    int ix = Column(p1.x + t0 * d.x);
    int iy = Row(p1.y + t0 * d.y);
    const int sx = d.x > 0 ? 1 : d.x < 0 ? -1 : 0;
    const int sy = d.y > 0 ? 1 : d.y < 0 ? -1 : 0;
    const float invDx = sx ? 1 / d.x : 0, invDy = sy ? 1 / d.y : 0;
    constexpr float kNever = INFINITY;
    for (;;) {
        // A cell holds every box that comes near it: most of them lie off to the side of the
        // ray, and the shape inside such a box cannot be met (nor by the ray as it shortens).
        for (const CellItem& item : cells_[static_cast<size_t>(iy) * nx_ + ix])
            if (reach.Touches(item.box) && !Offer(callback, sub, reach, item.id)) return;
        // Where the ray leaves this cell; a hit before that is the nearest there can be, since
        // every cell further on starts after it.
        const float tx =
            sx ? (x0_ + static_cast<float>(ix + (sx > 0)) * size_ - p1.x) * invDx : kNever;
        const float ty =
            sy ? (y0_ + static_cast<float>(iy + (sy > 0)) * size_ - p1.y) * invDy : kNever;
        const float exit = std::fmin(tx, ty);
        if (exit >= std::fmin(sub.maxFraction, t1)) return;
        if (tx < ty) {
            ix += sx;
            if (ix < 0 || ix >= nx_) return;
        } else {
            iy += sy;
            if (iy < 0 || iy >= ny_) return;
        }
    }
}

template <class Visit>
void RayGrid::Query(const b2AABB& box, Visit&& visit) {
    if (live_ == 0) return;
    NextStamp();
    // A proxy's box is the same in every cell it is filed in: one apart from `box` is left
    // out wherever it comes up.
    auto once = [&](int id, const b2AABB& its) {
        if (!b2TestOverlap(box, its)) return;
        Entry& e = entries_[id];
        if (e.stamp == stamp_) return;
        e.stamp = stamp_;
        visit(id);
    };
    for (int id : loose_) once(id, entries_[id].box);
    if (nx_ == 0 || !box.IsValid()) return;
    const int x0 = Column(box.lowerBound.x), x1 = Column(box.upperBound.x);
    const int y0 = Row(box.lowerBound.y), y1 = Row(box.upperBound.y);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            for (const CellItem& item : cells_[static_cast<size_t>(y) * nx_ + x])
                once(item.id, item.box);
}

}  // namespace platform::physics_detail
