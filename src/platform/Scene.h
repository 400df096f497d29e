#pragma once
#include <memory>
#include <string>
#include <vector>

namespace platform {

class SceneObject;

/// A loaded scene: the owner of its root objects.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

    const std::string& name() const { return name_; }
    /// Index in the build list; -1 for the start-up scene and the survivors' scene.
    int buildIndex() const { return buildIndex_; }
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

private:
    friend class SceneObject;
    friend class Transform;
    friend class Engine;
    friend class SceneManager;

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace platform
