#include "platform/Objects.h"

#include "platform/Scene.h"

namespace platform {

void Destroy(SceneObject& object) { Engine::Current().QueueDestroy(object); }
void Destroy(Component& component) { Engine::Current().QueueDestroy(component); }

namespace {
// Depth-first search over the active objects of every loaded scene.
template <class Pred>
SceneObject* FindFirst(Pred&& pred) {
    SceneObject* found = nullptr;
    Engine::Current().ForEachObject([&](SceneObject& o) {
        if (!found && o.activeInHierarchy() && !o.IsDying() && pred(o)) found = &o;
    });
    return found;
}
}  // namespace

SceneObject* Find(std::string_view name) {
    return FindFirst([&](SceneObject& o) { return o.name == name; });
}

SceneObject* FindWithTag(std::string_view tag) {
    return FindFirst([&](SceneObject& o) { return o.tag == tag; });
}

std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    Engine::Current().ForEachObject([&](SceneObject& o) {
        if (o.activeInHierarchy() && !o.IsDying() && o.tag == tag) out.push_back(&o);
    });
    return out;
}

}  // namespace platform
