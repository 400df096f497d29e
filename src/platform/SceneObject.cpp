#include "platform/SceneObject.h"

#include "platform/Engine.h"
#include "platform/Scene.h"

namespace platform {

SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
    std::unique_ptr<SceneObject> owned(new SceneObject(std::move(name)));
    SceneObject& obj = *owned;
    Engine& engine = Engine::Current();
    obj.building_ = engine.constructing_ > 0;
    if (parent) {
        if (parent->IsDying()) ++engine.dyingTreeJoins_;
        obj.parent_ = parent;
        obj.scene_ = parent->scene_;
        parent->children_.push_back(std::move(owned));
    } else {
        Scene& scene = engine.activeScene();
        obj.scene_ = &scene;
        scene.roots_.push_back(std::move(owned));
    }
    obj.RefreshActivity();
    return obj;
}

SceneObject::~SceneObject() {
    // Children first, then components: a component's destructor may still read its object.
    children_.clear();
    components_.clear();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActivity();
}

void SceneObject::SetLayer(int newLayer) {
    if (layer == newLayer) return;
    layer = newLayer;
    // Watchers re-read what they keep of a moved object, the layer included.
    if (transform_.subtreeWatchers_) transform_.NotifyMoved();
}

void SceneObject::RefreshActivity() {
    bool now = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : true) && !IsDying();
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Engine& engine = Engine::Current();
    if (!now)
        for (auto& c : components_) engine.routines().StopOwner(*c);
    // Index loops: callbacks may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->Sync();
    // A child may leave during its own calls; the one that slides into its place is next.
    for (size_t i = 0; i < children_.size();) {
        SceneObject* child = children_[i].get();
        child->RefreshActivity();
        if (i < children_.size() && children_[i].get() == child) ++i;
    }
}

Component& SceneObject::Attach(std::unique_ptr<Component> c, unsigned hooks) {
    Component& ref = *c;
    ref.owner_ = this;
    ref.hooks_ = hooks;
    components_.push_back(std::move(c));
    Engine& engine = Engine::Current();
    if (IsDying()) ++engine.dyingTreeJoins_;
    engine.Register(ref);
    ref.Sync();
    return ref;
}

SceneObject* SceneObject::FindChild(std::string_view childName) const {
    for (auto& child : children_)
        if (child->name == childName && !child->IsDying()) return child.get();
    return nullptr;
}

void SceneObject::SetScene(Scene* s) {
    scene_ = s;
    for (auto& child : children_) child->SetScene(s);
}

}  // namespace platform
