#include "platform/Template.h"

#include <stdexcept>

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace platform {
SceneObject& Instantiate(const Template& tpl, Vec3 position, float rotationZ, SceneObject* parent) {
    if (!tpl.valid()) throw std::invalid_argument("Instantiate: empty template");
    Engine& e = Engine::Current();
    struct Depth {
        Engine& e;
        explicit Depth(Engine& en) : e(en) { ++e.constructing_; }
        ~Depth() { --e.constructing_; }
    };
    SceneObject* root = nullptr;
    {
        Depth depth(e);
        root = &SceneObject::Create(tpl.name(), parent);
        // Queued before building: a template the builder instantiates under this root then
        // comes after it, and the creation calls stay root first.
        e.constructedRoots_.emplace_back(root);
        root->template_ = std::make_shared<Template>(tpl);
        tpl.impl_->build(*root);
        root->transform().SetPosition(position);
        root->transform().SetRotationZ(rotationZ);
    }
    if (e.constructing_ == 0) {
        auto roots = std::exchange(e.constructedRoots_, {});
        for (auto& ref : roots)
            if (SceneObject* r = ref.get()) e.SyncTree(*r);
    }
    return *root;
}

SceneObject& Instantiate(const SceneObject& original, Vec3 position, float rotationZ,
                         SceneObject* parent) {
    if (!original.sourceTemplate())
        throw std::invalid_argument("Instantiate: '" + original.name + "' was not built from a template");
    return Instantiate(*original.sourceTemplate(), position, rotationZ, parent);
}

}  // namespace platform
