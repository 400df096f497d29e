#include "scenes/ChildActivator.h"

#include "platform/SceneObject.h"

namespace game {

void ChildActivator::OnEnable() {
    // By index: switching a child on runs its creation calls, which may add children.
    auto& children = sceneObject().children();
    for (size_t i = 0; i < children.size(); ++i) children[i]->SetActive(true);
}

}  // namespace game
