#include "scenes/RotateCounter.h"

#include "platform/Transform.h"

namespace game {

void RotateCounter::Update() {
    auto& t = transform();
    t.SetRotationZ(0);
    platform::Vec3 above = t.parent() ? t.parent()->position() : platform::Vec3{};
    t.SetPosition(above + platform::Vec3{offset.x, offset.y, 0});
}

}  // namespace game
