#pragma once
// Many small overlap tests inside one area against one layer mask, as a graph update asks for
// the nodes under a moving trap: the colliders that can meet the area are gathered once, and
// each test then tries only those, instead of descending the world's whole tree again.
#include <cstdint>
#include <vector>

#include "platform/Math.h"

class b2Fixture;

namespace platform {

class Collider2D;

class OverlapArea {
public:
    /// Gathers, from the current engine's physics world as it stands now (colliders switched on
    /// since the last step included, as queries see them), what can overlap a shape lying
    /// within the box [min, max] on `layerMask`. Keeps its storage: once grown, gathering again
    /// allocates nothing.
    void Gather(Vec2 min, Vec2 max, uint32_t layerMask);

    /// What Physics2D::OverlapCircle(center, radius, layerMask) answers for the last gather:
    /// the same collider, or null. Valid while nothing in the world changes (no step, sync or
    /// collider switched on, off or to another layer since the gather). A circle reaching out
    /// of the gathered box is asked of the world instead.
    Collider2D* OverlapCircle(Vec2 center, float radius) const;

    /// Colliders gathered by the last gather (for tests and benchmarks).
    int gathered() const { return static_cast<int>(gathered_.size()); }

private:
    struct Candidate {
        Vec2 lo, hi;     // its box in the broad phase, as the world's queries test it first
        Vec2 near, far;  // its shape's own box with a margin: no overlap can lie outside it
        b2Fixture* fixture;
        Collider2D* collider;
    };
    Vec2 lo_, hi_;  // the gathered box
    uint32_t mask_ = 0;
    std::vector<Candidate> gathered_;
};

}  // namespace platform
