#include "platform/render/Light2D.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/RenderWorld.h"

namespace platform {
namespace {
/// How far light reaches into a shadow caster, so the face it hits is lit.
constexpr float kFaceDepth = 0.08f;
}  // namespace

void Light2D::OnEnable() {
    TheRenderWorld().lights.Add(*this);
}
void Light2D::OnDisable() {
    TheRenderWorld().lights.Remove(*this);
}

const std::vector<Vec2>& Light2D::Outline() {
    if (computeOnce && outlineKept_) return outline_;
    const int rays = std::max(8, shadowRays);
    const Vec2 centre = transform().position().xy();
    outline_.resize(rays);
    for (int i = 0; i < rays; ++i) {
        float a = 2 * std::numbers::pi_v<float> * i / rays;
        Vec2 dir{std::cos(a), std::sin(a)};
        float reach = outerRadius;
        if (shadowMask != 0)
            if (RayHit hit = Physics2D::Raycast(centre, dir, outerRadius, shadowMask))
                reach = std::min(outerRadius, hit.distance + kFaceDepth);
        outline_[i] = centre + dir * reach;
    }
    outlineKept_ = computeOnce;
    return outline_;
}

void AmbientLight2D::OnEnable() {
    TheRenderWorld().ambients.Add(*this);
}
void AmbientLight2D::OnDisable() {
    TheRenderWorld().ambients.Remove(*this);
}

}  // namespace platform
