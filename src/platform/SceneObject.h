#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Transform.h"

namespace platform {

class Scene;
class Template;
class Renderer;
class Collider2D;
class Rigidbody2D;

namespace detail {
/// The kind tag every T carries, or Other when a T may be any component.
template <class T>
constexpr EngineKind KindOf() {
    if constexpr (std::is_base_of_v<Renderer, T>) return EngineKind::Renderer;
    if constexpr (std::is_base_of_v<Collider2D, T>) return EngineKind::Collider2D;
    if constexpr (std::is_base_of_v<Rigidbody2D, T>) return EngineKind::Rigidbody2D;
    return EngineKind::Other;
}
/// `c` as a T, or null. Renderers, colliders and bodies are told apart by their kind tag
/// first: the physics and the render world look them up on every move.
template <class T>
T* As(Component* c) {
    constexpr EngineKind kind = KindOf<T>();
    if constexpr (kind != EngineKind::Other) {
        if (c->engineKind() != kind) return nullptr;
        if constexpr (std::is_same_v<T, Renderer> || std::is_same_v<T, Collider2D> ||
                      std::is_same_v<T, Rigidbody2D>)
            return static_cast<T*>(c);
    }
    return dynamic_cast<T*>(c);
}
}  // namespace detail

/// A node of the scene: identity, activity, a transform, owned components and children.
class SceneObject : public Tracked {
    // What walks over trees read of every object (destroys, activity, component look-ups)
    // first, beside the base's fields: a maze's thousands of objects are walked in one frame.
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    SceneObject* parent_ = nullptr;  // the owner, when not a scene root
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool building_ = false;  // made by a template builder still running: creation calls wait

public:
    std::string name;
    std::string tag = "Untagged";
    /// Physics and rendering layer, 0..31. Physics picks up a plain write for colliders on
    /// bodies at the next step, for static ones when they next move: SetLayer tells it now.
    int layer = 0;

    /// A new empty object at the root of the active scene (or under `parent`), switched on.
    static SceneObject& Create(std::string name, SceneObject* parent = nullptr);

    ~SceneObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    Scene* scene() const { return scene_; }
    /// The template this object was built from, if it is a template's root.
    const Template* sourceTemplate() const { return template_.get(); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    /// Sets `layer` and lets the physics world know at once.
    void SetLayer(int newLayer);

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// Depth first, this object included; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Child by name, direct children only; null when absent.
    SceneObject* FindChild(std::string_view childName) const;

    /// Calls `f(component)` on every component of this object that is not being destroyed.
    template <class F>
    void ForEachComponent(F&& f) {
        for (size_t i = 0; i < components_.size(); ++i)
            if (!components_[i]->IsDying()) f(*components_[i]);
    }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend class Scene;
    friend class SceneManager;
    friend SceneObject& Instantiate(const Template&, Vec3, float, SceneObject*);

    explicit SceneObject(std::string n) : name(std::move(n)), transform_(*this) {}
    Component& Attach(std::unique_ptr<Component> c, unsigned hooks);
    /// Recomputes activity below this object and runs the resulting engine calls.
    void RefreshActivity();
    void SetScene(Scene* s);

    Transform transform_;
    std::shared_ptr<const Template> template_;
};

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    return static_cast<T&>(
        Attach(std::make_unique<T>(std::forward<Args>(args)...), FrameHooksOf<T>()));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = detail::As<T>(c.get()); t && !c->IsDying()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = detail::As<T>(c.get()); t && !c->IsDying()) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& child : children_)
        for (auto* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace platform
