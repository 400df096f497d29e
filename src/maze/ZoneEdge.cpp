#include "maze/ZoneEdge.h"

#include <cmath>

namespace game {
namespace {

using platform::Vec2;
using platform::Vec3;

void Place(const platform::Ref<platform::SpriteRenderer>& sprite, Vec2 centre, Vec2 size) {
    if (!sprite) return;
    sprite->transform().SetPosition({centre.x, centre.y, 0});
    sprite->size = size;
}

}  // namespace

void ZoneEdge::LateUpdate() {
    Follow();
}

void ZoneEdge::Follow() {
    if (!zone) return;
    const Vec3 scale = zone->transform().lossyScale();
    const Vec3 centre = zone->transform().position();
    // Only a change is worth touching transforms for.
    if (scale == shownScale_ && centre == shownCentre_) return;
    shownScale_ = scale;
    shownCentre_ = centre;
    const float hw = std::fabs(scale.x) / 2, hh = std::fabs(scale.y) / 2;
    const Vec2 c{centre.x, centre.y};
    // Lines sit just inside the edge: what is under a line is still in the zone.
    const float w = std::fmin(width, std::fmin(hw, hh));
    Place(lines[0], c + Vec2{-hw + w / 2, 0}, {w, 2 * hh});
    Place(lines[1], c + Vec2{hw - w / 2, 0}, {w, 2 * hh});
    Place(lines[2], c + Vec2{0, hh - w / 2}, {2 * hw, w});
    Place(lines[3], c + Vec2{0, -hh + w / 2}, {2 * hw, w});
    const float d = shadeDepth;
    Place(shades[0], c + Vec2{-hw - d / 2, 0}, {d, 2 * hh + 2 * d});
    Place(shades[1], c + Vec2{hw + d / 2, 0}, {d, 2 * hh + 2 * d});
    Place(shades[2], c + Vec2{0, hh + d / 2}, {2 * hw, d});
    Place(shades[3], c + Vec2{0, -hh - d / 2}, {2 * hw, d});
}

}  // namespace game
