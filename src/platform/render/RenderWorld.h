#pragma once
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Rect.h"
#include "platform/Transform.h"
#include "platform/render/Registry.h"
#include "platform/render/Renderer.h"

namespace platform {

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
    /// Renderers that outlive the world are no longer in its visibility list.
    ~RenderWorld() override;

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
    friend class Renderer;
    friend void render_detail::ShapeWritten(Renderer& owner);
    /// Enabled renderers join the visibility list at its end and leave it when switched off or
    /// gone, so it keeps the order of `renderers`.
    void Join(Renderer& r);
    void Drop(Renderer& r);

    // One enabled renderer as the visibility pass last saw it. Renderers with a shape (see
    // Renderer) keep their bounds between passes until they move or their shape is written,
    // which marks them stale. Most of a level never moves, so a frame reads one compact list
    // instead of every renderer's object.
    struct Seen {
        Renderer* renderer = nullptr;  // null once it left
        Rect bounds;
        bool keepsBounds = false;  // false: bounds computed afresh every pass
        bool hasBounds = false;
        bool stale = true;     // bounds to compute afresh
        bool visible = false;  // the renderer's visible_, kept here to spare its object
    };
    std::vector<Seen> seen_;
    size_t seenHoles_ = 0;  // entries left by renderers that went
    size_t seenVisible_ = 0;  // entries with `visible`

    // Most renderers stand well inside or well outside every view, and a following camera moves
    // a little each frame: a renderer's answer cannot change before some view's edge has
    // travelled as far as its bounds lie from the edge that would change it. The pass adds up
    // how far the views' edges have moved (`travel_`) and judges again only the renderers whose
    // margin that has used up, or whose bounds are stale, reading one number for the others.
    // Per entry of seen_: the travel at which to judge it again (kJudgeNow: at the next pass;
    // infinite: not until it is marked stale; holes are never judged).
    std::vector<double> judgeAt_;
    double travel_ = 0;
    std::vector<Rect> lastViews_;  // the views of the last pass, for their travel
    static constexpr double kJudgeNow = -1;
    void MarkStale(int slot) {
        seen_[slot].stale = true;
        judgeAt_[slot] = kJudgeNow;
    }
    /// Adds the views' travel since the last pass; when they are not comparable (another
    /// number of views, or not finite), every renderer is judged again from scratch.
    void AddTravel();
    /// The travel at which `s`, judged now against the views, must be judged again.
    double NextJudgement(const Seen& s) const;

    std::vector<Ref<Renderer>> leaving_;
    std::vector<Rect> views_;
};

/// The current engine's render world, created on first use.
RenderWorld& TheRenderWorld();

}  // namespace platform
