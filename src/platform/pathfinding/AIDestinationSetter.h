#pragma once
// Keeps an agent's destination on a target object: copies the target's position into the
// AIPath on the same object every frame, and again right before each of its path searches.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform::pathfinding {

class AIPath;

class AIDestinationSetter : public Component {
public:
    /// The object to walk to (scene-set). While it is missing the destination stays as it is.
    Ref<SceneObject> target;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Bind();
    void Apply();
    Ref<AIPath> ai_;
};

}  // namespace platform::pathfinding
