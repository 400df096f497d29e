/*
 * Sets world position and rotation from the parent on each update, so the parent's turn never
 * reaches the label.
 */
#include "bots/UprightLabel.h"

#include "platform/Transform.h"

namespace game {

void UprightLabel::Place() {
    platform::Transform& t = transform();
    const platform::Transform* parent = t.parent();
    if (!parent) return;
    const platform::Vec3 at = parent->position();
    t.SetPosition({at.x + offset.x, at.y + offset.y, at.z});
    t.SetRotationZ(0);
}

}  // namespace game
