#pragma once
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Rect.h"
#include "platform/Transform.h"
#include "platform/render/Registry.h"

namespace platform {

class Renderer;
class Camera;
class Light2D;
class AmbientLight2D;
class SpriteMask;
class Text;

/// What the render passes draw, and the per-frame visibility pass. Components of the render
/// folder list themselves here while enabled; a backend only reads it. Works with no backend
/// at all, so headless runs and tests get the same visibility calls as the window.
class RenderWorld : public Subsystem, public TransformWatcher {
public:
    RenderWorld();

    /// Sends OnBecameVisible/OnBecameInvisible for renderers that entered or left the view
    /// rectangle of every enabled camera since the last frame.
    void AfterLateUpdate() override;
    /// Renderers keep their world pose until their object moves.
    void TransformMoved(SceneObject& moved) override;

    /// The main camera: the first enabled camera tagged "MainCamera", else the first enabled
    /// camera; null when there is none.
    Camera* mainCamera();

    Registry<Renderer> renderers;
    Registry<Camera> cameras;
    Registry<Light2D> lights;
    Registry<AmbientLight2D> ambients;
    Registry<SpriteMask> masks;
    Registry<Text> texts;  ///< every enabled text; those under a canvas are the interface's

    std::vector<std::string> sortingOrder;  ///< sorting layer names, back to front

    /// A renderer switched off while it was visible: it turns invisible at the next pass.
    void Leaving(Renderer& r);

private:
    std::vector<Ref<Renderer>> leaving_;
    std::vector<Rect> views_;
    bool anyVisible_ = false;  // some renderer was visible after the last pass
};

/// The current engine's render world, created on first use.
RenderWorld& TheRenderWorld();

}  // namespace platform
