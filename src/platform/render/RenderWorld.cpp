#include "platform/render/RenderWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
            if (r->passSlot_ >= 0) MarkStale(r->passSlot_);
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
    judgeAt_.push_back(kJudgeNow);
    if (s.visible) ++seenVisible_;
}

void RenderWorld::Drop(Renderer& r) {
    if (r.passSlot_ < 0) return;
    Seen& s = seen_[r.passSlot_];
    s.renderer = nullptr;
    if (s.visible) --seenVisible_;
    s.visible = false;
    judgeAt_[r.passSlot_] = std::numeric_limits<double>::infinity();
    r.passSlot_ = -1;
    r.passWorld_ = nullptr;
    ++seenHoles_;
}

void RenderWorld::Leaving(Renderer& r) {
    r.visible_ = false;
    leaving_.emplace_back(&r);
}

void RenderWorld::AddTravel() {
    bool comparable = views_.size() == lastViews_.size();
    double most = 0;
    for (size_t v = 0; comparable && v < views_.size(); ++v) {
        const Rect& a = views_[v];
        const Rect& b = lastViews_[v];
        const double moved[] = {double(a.x) - b.x, double(a.xMax()) - b.xMax(),
                                double(a.y) - b.y, double(a.yMax()) - b.yMax()};
        for (double m : moved) most = std::max(most, std::fabs(m));
        comparable = std::isfinite(most);
    }
    lastViews_ = views_;
    if (comparable && std::isfinite(travel_ + most)) {
        travel_ += most;
        return;
    }
    travel_ = 0;
    std::fill(judgeAt_.begin(), judgeAt_.end(), kJudgeNow);
    for (size_t i = 0; i < seen_.size(); ++i)
        if (!seen_[i].renderer) judgeAt_[i] = std::numeric_limits<double>::infinity();
}

double RenderWorld::NextJudgement(const Seen& s) const {
    if (!s.keepsBounds) return kJudgeNow;
    constexpr double kNever = std::numeric_limits<double>::infinity();
    if (!s.hasBounds) return kNever;  // nothing drawn until the shape is written
    // Per view, how far its edges may move before its answer can change: while they overlap,
    // the least overlap along any side; while they do not, the widest gap.
    double margin = kNever;
    for (const Rect& v : views_) {
        const double gaps[] = {double(s.bounds.xMax()) - v.x, double(v.xMax()) - s.bounds.x,
                               double(s.bounds.yMax()) - v.y, double(v.yMax()) - s.bounds.y};
        double least = kNever, widest = 0;
        for (double g : gaps) {
            least = std::min(least, g);
            if (g < 0) widest = std::max(widest, -g);
        }
        margin = std::min(margin, least >= 0 ? least : widest);
    }
    // A little short of it, for the sums' rounding; a margin that is not a number: next pass.
    margin -= 1e-9 * travel_ + 1e-6 * (1 + std::fabs(s.bounds.x) + std::fabs(s.bounds.y));
    return margin > 0 ? travel_ + margin : kJudgeNow;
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
    AddTravel();
    // Nothing seen before, nothing can be now.
    if (views_.empty() && seenVisible_ == 0) return;

    // Squeezed once a quarter are holes: skipping a few costs less than renumbering them all.
    if (seenHoles_ > 0 && seenHoles_ * 4 >= seen_.size()) {
        size_t out = 0;
        for (size_t i = 0; i < seen_.size(); ++i)
            if (Renderer* r = seen_[i].renderer) {
                r->passSlot_ = static_cast<int>(out);
                judgeAt_[out] = judgeAt_[i];
                seen_[out++] = seen_[i];
            }
        seen_.resize(out);
        judgeAt_.resize(out);
        seenHoles_ = 0;
    }

    // In list order, each renderer judged at its turn, so that what a hook does to later ones
    // (moves, shape changes, switches off) counts in this pass. Renderers that join during it
    // wait for the next one. Index loop: a hook may grow the list.
    const bool looking = !views_.empty();  // with no camera nothing is seen: no bounds needed
    const Rect* views = views_.data();
    const size_t viewCount = views_.size();
    const size_t n = seen_.size();
    for (size_t i = 0; i < n; ++i) {
        if (travel_ < judgeAt_[i]) continue;  // still as it was judged; holes never come due
        Seen& s = seen_[i];
        Renderer* r = s.renderer;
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
        // Nothing changes for a renderer about to go: its object hears nothing more.
        if (now != s.visible && r->IsDying()) {
            judgeAt_[i] = kJudgeNow;
            continue;
        }
        judgeAt_[i] = looking ? NextJudgement(s) : kJudgeNow;
        if (now == s.visible) continue;
        s.visible = now;
        now ? ++seenVisible_ : --seenVisible_;
        r->visible_ = now;
        Tell(r->sceneObject(), now);  // may grow seen_: `s` is not used after it
    }
}

}  // namespace platform
