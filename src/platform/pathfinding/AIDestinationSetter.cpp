#include "platform/pathfinding/AIDestinationSetter.h"

#include "platform/pathfinding/AIPath.h"

namespace platform::pathfinding {

void AIDestinationSetter::OnEnable() {
    Bind();
}

void AIDestinationSetter::Bind() {
    ai_ = GetComponent<AIPath>();
    // A search asked for right after the target moved (in the same step) must see the move.
    if (ai_) ai_->onSearchPath.AddListener(*this, [this] { Apply(); });
}

void AIDestinationSetter::OnDisable() {
    if (ai_) ai_->onSearchPath.RemoveListeners(*this);
    ai_ = nullptr;
}

void AIDestinationSetter::Update() {
    if (!ai_) Bind();  // the agent may have been added after this component
    Apply();
}

void AIDestinationSetter::Apply() {
    if (target && ai_) ai_->destination = target->transform().position();
}

}  // namespace platform::pathfinding
