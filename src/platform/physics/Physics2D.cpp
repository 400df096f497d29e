#include "platform/physics/Physics2D.h"

#include "platform/physics/PhysicsWorld.h"

namespace platform {
RayHit Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    return PhysicsWorld::Get().Raycast(origin, direction, distance, layerMask);
}

void Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                        RayHit& result) {
    PhysicsWorld::Get().Raycast(origin, direction, distance, layerMask, result);
}

void Physics2D::Raycasts(Vec2 origin, std::span<const Vec2> directions, float distance,
                         uint32_t layerMask, std::span<RayHit> hits) {
    PhysicsWorld::Get().Raycasts(origin, directions, distance, layerMask, hits);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius,
                                                     uint32_t layerMask) {
    std::vector<Collider2D*> results;
    PhysicsWorld::Get().OverlapCircleAll(center, radius, layerMask, results);
    return results;
}

int Physics2D::OverlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& results,
                                uint32_t layerMask) {
    return PhysicsWorld::Get().OverlapCircleAll(center, radius, layerMask, results);
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, uint32_t layerMask) {
    return PhysicsWorld::Get().OverlapCircle(center, radius, layerMask);
}

Collider2D* Physics2D::OverlapBox(Vec2 center, Vec2 size, uint32_t layerMask) {
    return PhysicsWorld::Get().OverlapBox(center, size, layerMask);
}

int Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, std::vector<Collider2D*>& results,
                             uint32_t layerMask) {
    return PhysicsWorld::Get().OverlapBoxAll(center, size, layerMask, results);
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsWorld::Get().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    return PhysicsWorld::Get().GetIgnoreLayerCollision(layerA, layerB);
}

uint32_t Physics2D::GetLayerCollisionMask(int layer) {
    return PhysicsWorld::Get().GetLayerCollisionMask(layer);
}

void Physics2D::SyncTransforms() {
    PhysicsWorld::Get().SyncTransforms();
}

}  // namespace platform
