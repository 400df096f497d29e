#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/Math.h"

namespace platform {

class SceneObject;

/// A named builder of an object tree. `Instantiate` creates the root, lets the builder add
/// components and children to it, then runs the engine's creation calls.
class Template {
public:
    using Builder = std::function<void(SceneObject& root)>;

    Template() = default;
    Template(std::string name, Builder build)
        : impl_(std::make_shared<Impl>(Impl{std::move(name), std::move(build)})) {}

    bool valid() const { return impl_ != nullptr; }
    explicit operator bool() const { return valid(); }
    const std::string& name() const { return impl_->name; }

private:
    friend SceneObject& Instantiate(const Template&, Vec3, float, SceneObject*);
    struct Impl {
        std::string name;
        Builder build;
    };
    std::shared_ptr<const Impl> impl_;
};

/// Builds `tpl` at world `position` turned `rotationZ` degrees, under `parent` (or at the root
/// of the active scene), and runs OnCreate/OnEnable on its active parts, root first.
SceneObject& Instantiate(const Template& tpl, Vec3 position = {}, float rotationZ = 0,
                         SceneObject* parent = nullptr);
/// Copies a live object through the template it was built from.
SceneObject& Instantiate(const SceneObject& original, Vec3 position, float rotationZ = 0,
                         SceneObject* parent = nullptr);

}  // namespace platform
