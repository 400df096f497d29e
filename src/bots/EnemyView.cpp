/*
 * Works out five directions from the bot's current facing, casts them together from its position
 * on each physics step and leaves the results in `views`. The slot number ties the parts together:
 * Direction(i), views[i] and, with the debug view on, debugLines[i] all describe the same ray.
 */
#include "bots/EnemyView.h"

#include <cmath>

#include "platform/Transform.h"
#include "platform/physics/Physics2D.h"

namespace game {

using platform::Vec2;

// The factor turns degrees into radians. Up, (0, 1), turned by 30 gives about (0.5, 0.87), to the
// right; by -30 it gives (-0.5, 0.87).
Vec2 EnemyView::VectorRotate(Vec2 vector, float angle) {
    const float a = angle * 0.017453292f;
    const float c = std::cos(a), s = std::sin(a);
    return {vector.x * c + vector.y * s, vector.y * c - vector.x * s};
}

Vec2 EnemyView::Direction(int slot) const {
    const platform::Transform& t = transform();
    switch (slot) {
        case 0:
            return t.up();
        case 1:
            return VectorRotate(t.up(), -30);
        case 2:
            return VectorRotate(t.up(), 30);
        case 3:
            return t.right();
        default:
            return -t.right();
    }
}

void EnemyView::PhysicsStep() {
    const Vec2 origin = transform().position().xy();
    std::array<Vec2, kSlots> dirs;
    for (int i = 0; i < kSlots; ++i) dirs[i] = Direction(i);
    // One origin and one reach: the rays share their search for what is near.
    platform::Physics2D::Raycasts(origin, dirs, distance, ObjectsLayerMask, views);
    if (debugView) {
        for (int i = 0; i < kSlots; ++i)
            debugLines[i] =
                views[i].hit
                    ? DebugLine{origin, views[i].point, platform::Color{1, 0, 0, 1}}
                    : DebugLine{origin, origin + dirs[i] * distance, platform::Color{0, 1, 0, 1}};
    }
    raysCast += kSlots;
}

}  // namespace game
