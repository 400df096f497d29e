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

RenderWorld::~RenderWorld() {
    for (Seen& s : seen_)
        if (s.renderer) {
            s.renderer->passSlot_ = -1;
            s.renderer->passWorld_ = nullptr;
        }
}

Camera* RenderWorld::mainCamera() {
    if (Camera* tagged =
            cameras.Find([](Camera& c) { return c.sceneObject().tag == "MainCamera"; }))
        return tagged;
    return cameras.Find([](Camera&) { return true; });
}

void RenderWorld::TransformMoved(SceneObject& moved) {
    // Told apart by their kind, not by a cast: moving objects are told every step.
    for (auto& c : moved.components())
        if (c->engineKind() == EngineKind::Renderer) {
            auto* r = static_cast<Renderer*>(c.get());
            r->poseStale_ = true;
            if (r->passSlot_ >= 0) seen_[r->passSlot_].stale = true;
        }
}

void RenderWorld::Join(Renderer& r) {
    if (r.passSlot_ >= 0) return;
    r.passSlot_ = static_cast<int>(seen_.size());
    r.passWorld_ = this;
    Seen& s = seen_.emplace_back();
    s.renderer = &r;
    s.visible = r.visible_;
    s.keepsBounds = r.shapeSlot_ != nullptr;
}

void RenderWorld::Drop(Renderer& r) {
    if (r.passSlot_ < 0) return;
    seen_[r.passSlot_].renderer = nullptr;
    r.passSlot_ = -1;
    r.passWorld_ = nullptr;
    ++seenHoles_;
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

    // Squeezed once a quarter are holes: skipping a few costs less than renumbering them all.
    if (seenHoles_ > 0 && seenHoles_ * 4 >= seen_.size()) {
        size_t out = 0;
        for (Seen& s : seen_)
            if (s.renderer) {
                s.renderer->passSlot_ = static_cast<int>(out);
                seen_[out++] = s;
            }
        seen_.resize(out);
        seenHoles_ = 0;
    }

    // In list order, each renderer judged at its turn, so that what a hook does to later ones
    // (moves, shape changes, switches off) counts in this pass. Renderers that join during it
    // wait for the next one. Index loop: a hook may grow the list.
    const bool looking = !views_.empty();  // with no camera nothing is seen: no bounds needed
    const Rect* views = views_.data();
    const size_t viewCount = views_.size();
    bool any = false;
    const size_t n = seen_.size();
    for (size_t i = 0; i < n; ++i) {
        Seen& s = seen_[i];
        Renderer* r = s.renderer;
        if (!r) continue;
        bool now = false;
        if (looking) {
            if (!s.keepsBounds || s.stale) {
                s.hasBounds = r->WorldBounds(s.bounds);
                s.stale = false;
            }
            if (s.hasBounds)
                for (size_t v = 0; v < viewCount; ++v)
                    if (views[v].Overlaps(s.bounds)) {
                        now = true;
                        break;
                    }
        }
        if (now == s.visible) {
            any = any || now;
            continue;
        }
        // Nothing changes for a renderer about to go: its object hears nothing more.
        if (r->IsDying()) continue;
        any = any || now;
        s.visible = now;
        r->visible_ = now;
        Tell(r->sceneObject(), now);  // may grow seen_: `s` is not used after it
    }
    anyVisible_ = any;
}

}  // namespace platform
