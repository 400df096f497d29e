#pragma once
// Looking objects up and destroying them: the calls game code uses to meet its partners.
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"

namespace platform {

/// Destroys the object and its children at the end of the frame. From now on it gets no more
/// engine calls but OnDisable/OnDestroy, its routines stop, its listeners are skipped.
void Destroy(SceneObject& object);
/// Destroys one component at the end of the frame.
void Destroy(Component& component);

/// First active object with this name, in every loaded scene; null when none.
SceneObject* Find(std::string_view name);
/// First active object with this tag; null when none.
SceneObject* FindWithTag(std::string_view tag);
std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);

/// First component of type T on an active object, in creation order; null when none.
template <class T>
T* FindObjectOfType() {
    return Engine::Current().FindFirstOfType<T>(
        [](Component& c) { return c.sceneObject().activeInHierarchy(); });
}

/// Every component of type T on active objects, in creation order.
template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    Engine::Current().ForEachOfType<T>([&](T& t) {
        if (t.sceneObject().activeInHierarchy()) out.push_back(&t);
    });
    return out;
}

}  // namespace platform
