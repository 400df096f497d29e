#include "platform/render/RenderWorld.h"

#include "platform/Content.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace platform {

RenderWorld& TheRenderWorld() {
    return Engine::Current().GetOrAddSubsystem<RenderWorld>();
}

RenderWorld::RenderWorld() {
    sortingOrder = ContentFile::Load("platform").Get<std::vector<std::string>>("sortingLayers");
}

Camera* RenderWorld::mainCamera() {
    if (Camera* tagged =
            cameras.Find([](Camera& c) { return c.sceneObject().tag == "MainCamera"; }))
        return tagged;
    return cameras.Find([](Camera&) { return true; });
}

void RenderWorld::TransformMoved(SceneObject& moved) {
    for (auto& c : moved.components())
        if (auto* r = dynamic_cast<Renderer*>(c.get())) r->poseStale_ = true;
}

void RenderWorld::Leaving(Renderer& r) {
    r.visible_ = false;
    leaving_.emplace_back(&r);
}

namespace {
void Tell(SceneObject& o, bool visible) {
    o.ForEachComponent([&](Component& c) {
        if (visible)
            c.OnBecameVisible();
        else
            c.OnBecameInvisible();
    });
}
}  // namespace

void RenderWorld::AfterLateUpdate() {
    // Renderers switched off while visible: their objects hear of it unless they are gone or
    // switched off themselves.
    auto leaving = std::move(leaving_);
    leaving_.clear();
    for (auto& ref : leaving)
        if (ref.alive() && !ref->visible_ && ref->sceneObject().activeInHierarchy())
            Tell(ref->sceneObject(), false);

    views_.clear();
    cameras.ForEach([&](Camera& c) { views_.push_back(c.viewRect()); });
    if (views_.empty() && !anyVisible_) return;  // nothing seen before, nothing can be now
    bool any = false;
    renderers.ForEach([&](Renderer& r) {
        if (r.IsDying()) return;
        Rect bounds;
        bool now = false;
        // With no camera nothing is seen: skip the bounds (they cost a transform walk each).
        if (!views_.empty() && r.WorldBounds(bounds))
            for (const Rect& v : views_)
                if (v.Overlaps(bounds)) {
                    now = true;
                    break;
                }
        any = any || now;
        if (now == r.visible_) return;
        r.visible_ = now;
        Tell(r.sceneObject(), now);
    });
    anyVisible_ = any;
}

}  // namespace platform
