#include "platform/Transform.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace platform {

namespace {
// Watcher slots. Objects keep the bits of watchers that are gone; a walk drops those.
TransformWatcher* g_watchers[TransformWatcher::kMaxWatchers] = {};
uint32_t g_liveWatchers = 0;
}  // namespace

TransformWatcher::TransformWatcher() {
    for (int i = 0; i < kMaxWatchers; ++i)
        if (!g_watchers[i]) {
            g_watchers[i] = this;
            bit_ = 1u << i;
            g_liveWatchers |= bit_;
            return;
        }
    throw std::logic_error("more than 32 transform watchers at once");
}

TransformWatcher::~TransformWatcher() {
    for (int i = 0; i < kMaxWatchers; ++i)
        if (g_watchers[i] == this) g_watchers[i] = nullptr;
    g_liveWatchers &= ~bit_;
}

void Transform::AddWatcher(const TransformWatcher& watcher) {
    if (watchers_ & watcher.watcherBit()) return;
    watchers_ |= watcher.watcherBit();
    PropagateWatchersUp();
}

void Transform::PropagateWatchersUp() {
    subtreeWatchers_ |= watchers_;
    for (SceneObject* o = owner_->parent_; o; o = o->parent_) {
        uint32_t& up = o->transform_.subtreeWatchers_;
        if ((up & subtreeWatchers_) == subtreeWatchers_) break;
        up |= subtreeWatchers_;
    }
}

void Transform::NotifyMoved() {
    watchers_ &= g_liveWatchers;
    if (uint32_t bits = watchers_)
        for (int i = 0; bits; ++i, bits >>= 1)
            if (bits & 1u) g_watchers[i]->TransformMoved(*owner_);
    uint32_t below = 0;
    for (auto& child : owner_->children_) {
        Transform& c = child->transform_;
        if (!c.subtreeWatchers_) continue;
        c.NotifyMoved();
        below |= c.subtreeWatchers_;
    }
    // Recomputed on the way back, so branches whose watchers are gone stop being walked.
    subtreeWatchers_ = watchers_ | below;
}

Transform* Transform::parent() const {
    return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

int Transform::childCount() const {
    return static_cast<int>(owner_->children_.size());
}

Transform& Transform::GetChild(int index) const {
    return owner_->children_.at(index)->transform_;
}

void Transform::SetParent(SceneObject* p, bool stays) {
    SetParent(p ? &p->transform_ : nullptr, stays);
}

void Transform::SetParent(Transform* p, bool stays) {
    SceneObject& self = *owner_;
    SceneObject* newParent = p ? &p->sceneObject() : nullptr;
    if (newParent == self.parent_) return;
    if (self.IsDying()) {
        // It goes with the tree it was in; moved out, it would outlive the destroy half torn down.
        Log::Warn("SetParent refused: '" + self.name + "' is being destroyed");
        return;
    }
    for (SceneObject* a = newParent; a; a = a->parent_)
        assert(a != &self && "an object cannot become its own descendant");

    Vec3 worldPos = position();
    float worldRot = rotationZ();
    Vec3 worldScale = lossyScale();
    if (newParent && newParent->IsDying()) ++Engine::Current().dyingTreeJoins_;

    // Take ownership out of the old place.
    std::unique_ptr<SceneObject> owned;
    auto take = [&](std::vector<std::unique_ptr<SceneObject>>& list) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == &self) {
                owned = std::move(*it);
                list.erase(it);
                return;
            }
    };
    if (self.parent_)
        take(self.parent_->children_);
    else if (self.scene_)
        take(self.scene_->roots_);
    assert(owned && "object not found where its links say it lives");

    self.parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(std::move(owned));
        self.SetScene(newParent->scene_);
    } else {
        Scene& target = self.scene_ ? *self.scene_ : Engine::Current().activeScene();
        target.roots_.push_back(std::move(owned));
        self.SetScene(&target);
    }

    // The new chain leads to this object's watchers, and they hear that its world pose and
    // its carriers may have changed even when the values below stay the same.
    PropagateWatchersUp();
    if (subtreeWatchers_) NotifyMoved();
    if (stays) {
        SetPosition(worldPos);
        SetRotationZ(worldRot);
        Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3::One();
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    self.RefreshActivity();
}

void Transform::SetAsFirstSibling() {
    SceneObject& self = *owner_;
    auto& list = self.parent_ ? self.parent_->children_ : self.scene_->roots_;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &self; });
    if (it != list.end()) std::rotate(list.begin(), it, it + 1);
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    for (const Transform* t = this; t; t = t->parent())
        p = t->ToParent(p, mathf::Turn(t->localEulerAngles_.z));
    return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 local;
    InverseTransformPoints(&world, &local, 1);
    return local;
}

void Transform::InverseTransformPoints(const Vec3* world, Vec3* local, size_t count) const {
    if (parent())
        parent()->InverseTransformPoints(world, local, count);
    else
        std::copy(world, world + count, local);
    const mathf::Turn back(-localEulerAngles_.z);
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.f; };
    for (size_t i = 0; i < count; ++i) {
        const Vec3 p = local[i];
        Vec2 d = back.Apply({p.x - localPosition_.x, p.y - localPosition_.y});
        local[i] = {div(d.x, localScale_.x), div(d.y, localScale_.y),
                    div(p.z - localPosition_.z, localScale_.z)};
    }
}

Vec2 Transform::TransformDirection(Vec2 local) const {
    return mathf::Rotate(local, rotationZ());
}

Vec2 Transform::InverseTransformDirection(Vec2 world) const {
    return mathf::Rotate(world, -rotationZ());
}

Vec3 Transform::position() const {
    return parent() ? parent()->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    SetLocalPosition(parent() ? parent()->InverseTransformPoint(world) : world);
}

float Transform::rotationZ() const {
    float r = 0;
    for (const Transform* t = this; t; t = t->parent()) r += t->localEulerAngles_.z;
    return r;
}

void Transform::SetRotationZ(float worldDegrees) {
    float parentRot = parent() ? parent()->rotationZ() : 0.f;
    SetLocalRotationZ(worldDegrees - parentRot);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent(); t; t = t->parent()) s = Vec3::Scale(s, t->localScale_);
    return s;
}

Vec2 Transform::right() const {
    return mathf::Rotate({1, 0}, rotationZ());
}
Vec2 Transform::up() const {
    return mathf::Rotate({0, 1}, rotationZ());
}

}  // namespace platform
