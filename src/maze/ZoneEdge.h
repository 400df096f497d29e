#pragma once
// Draws the shrinking zone's border at a constant width, whatever the zone's scale, and tints
// the ground outside it, so that the edge stays readable from the first frame to the last.
#include <array>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

class ZoneEdge : public platform::Component {
public:
    platform::Ref<platform::SceneObject> zone;  ///< the zone's object: a unit square, scaled
    float width = 0.15f;                        ///< world units of the border line
    float shadeDepth = 200;  ///< world units the outside tint reaches beyond the edge
    /// Left, right, top and bottom: the border lines, then the outside tints.
    std::array<platform::Ref<platform::SpriteRenderer>, 4> lines;
    std::array<platform::Ref<platform::SpriteRenderer>, 4> shades;

    void LateUpdate() override;
    /// Places the lines and tints around the zone as it stands now.
    void Follow();

private:
    platform::Vec3 shownScale_{-1, -1, -1};
    platform::Vec3 shownCentre_;
};

}  // namespace game
