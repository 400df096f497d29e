#include "maze/TrapHit.h"

#include <vector>

#include "platform/SceneObject.h"
#include "platform/physics/Physics2D.h"
#include "player/PlayerHealth.h"

namespace game {

bool NearestPointInsideArea(platform::Vec2 probe, platform::Vec2 trapPosition,
                            const platform::Collider2D& other, uint32_t insideMask) {
    // Every area under the probe, not only the first: near a cell's edge the probe overlaps
    // the next cell's area too, and judging the body against that one alone would spare a
    // body the blade runs straight through. A start contact comes only once.
    static thread_local std::vector<platform::Collider2D*> areas;
    if (platform::Physics2D::OverlapBoxAll(probe, {1, 1}, areas, insideMask) == 0) return false;
    const platform::Vec2 q = other.ClosestPoint(trapPosition);
    for (const platform::Collider2D* area : areas)
        if (area->bounds().Contains(q)) return true;
    return false;
}

bool HitCharacter(const platform::Collider2D& other) {
    const platform::SceneObject& body = other.sceneObject();
    if (!body.CompareTag("Player") && !body.CompareTag("Enemy")) return false;
    auto* health = body.GetComponent<PlayerHealth>();
    if (!health) return false;
    health->Damage(kTrapDamage);
    return true;
}

}  // namespace game
