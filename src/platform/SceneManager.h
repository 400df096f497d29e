#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Scene;
class SceneObject;

/// A scene of the build list: its name and the code that fills it.
struct SceneBuild {
    std::string name;
    std::function<void()> build;  ///< creates the scene's objects in the (new) active scene
};

/// Progress of a background scene load.
struct AsyncLoad {
    bool done = false;
    float progress = 0;
};

class SceneManager {
public:
    static void SetBuildList(std::vector<SceneBuild> scenes);
    static int sceneCountInBuildSettings();

    /// Switches to build scene `index` at the end of the current frame: every object not marked
    /// to survive is destroyed, then the scene is built. Out-of-range indices are refused.
    static void LoadScene(int index);
    /// As LoadScene; the handle's `done` turns true once the switch has happened.
    static std::shared_ptr<AsyncLoad> LoadSceneAsync(int index);
    /// Does the switch now. Only between frames (start-up, tools and tests).
    static void LoadSceneImmediately(int index);

    static Scene& GetActiveScene();
};

/// Moves a root object into the scene that outlives loads.
void SurviveSceneLoads(SceneObject& root);

}  // namespace platform
