#include "platform/physics/TriggerTracker.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace platform {
namespace {

uint64_t Key(uint32_t ida, uint32_t idb) {
    return ida < idb ? (uint64_t{ida} << 32) | idb : (uint64_t{idb} << 32) | ida;
}

/// Calls the hook on every live component of `o`, stopping once `o` is being destroyed or the
/// pair has gone quiet.
template <class Due, class Hook>
void NotifyObject(SceneObject& o, Due&& due, Hook&& hook) {
    auto& list = o.components();
    for (size_t i = 0; i < list.size(); ++i) {
        if (o.IsDying() || !due()) return;
        Component& c = *list[i];
        if (!c.IsDying()) hook(c);
    }
}

}  // namespace

void TriggerTracker::BeginStep() {
    current_.clear();
}

void TriggerTracker::Add(Collider2D& a, Collider2D& b) {
    Pair p{Key(a.physicsId_, b.physicsId_), &a, &b};
    if (p.a->physicsId_ > p.b->physicsId_) std::swap(p.a, p.b);
    current_.push_back(std::move(p));
}

void TriggerTracker::EndStep() {
    std::sort(current_.begin(), current_.end());
    started_.clear();
    ended_.clear();
    auto call = [](const Pair& p) { return Call{p.a, p.b, p.a->pairEpoch_, p.b->pairEpoch_}; };
    size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
        if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
            if (previous_[i].a && previous_[i].b) ended_.push_back(call(previous_[i]));
            ++i;
        } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
            started_.push_back(call(current_[j++]));
        } else {
            ++i, ++j;
        }
    }
    previous_.swap(current_);
}

bool TriggerTracker::StillDue(const Call& call) {
    Collider2D* a = call.a.get();
    Collider2D* b = call.b.get();
    return a && b && !a->IsDying() && !b->IsDying() && a->pairEpoch_ == call.epochA &&
           b->pairEpoch_ == call.epochB;
}

void TriggerTracker::Notify(const Call& call, bool start) {
    // The trigger's side hears first; between two triggers, the older one.
    Collider2D* first = call.a.get();
    Collider2D* second = call.b.get();
    if (!first->isTrigger() && second->isTrigger()) std::swap(first, second);
    Ref<Collider2D> sides[2] = {first, second};
    for (int s = 0; s < 2; ++s) {
        Collider2D* self = sides[s].get();
        Collider2D* other = sides[1 - s].get();
        if (!self || !other || !StillDue(call)) return;
        auto due = [&] { return StillDue(call); };
        auto hook = [&](Component& c) {
            if (start)
                c.OnTriggerStart(*other);
            else
                c.OnTriggerEnd(*other);
        };
        Ref<SceneObject> own = &self->sceneObject();
        Rigidbody2D* body = self->attachedRigidbody();
        Ref<SceneObject> bodyObject =
            body && &body->sceneObject() != own.get() ? &body->sceneObject() : nullptr;
        if (own) NotifyObject(*own, due, hook);
        if (bodyObject) NotifyObject(*bodyObject, due, hook);
    }
}

void TriggerTracker::Dispatch() {
    // Index loops: the lists are not touched by the calls, but stay valid if they were.
    for (size_t i = 0; i < ended_.size(); ++i)
        if (StillDue(ended_[i])) Notify(ended_[i], false);
    for (size_t i = 0; i < started_.size(); ++i)
        if (StillDue(started_[i])) Notify(started_[i], true);
    ended_.clear();
    started_.clear();
}

void TriggerTracker::Forget(Collider2D& c) {
    ++c.pairEpoch_;
    std::erase_if(previous_, [&](const Pair& p) { return p.a == &c || p.b == &c; });
}

}  // namespace platform
