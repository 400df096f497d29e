#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Sync();
}

void Component::Sync() {
    if (owner_->building_ || IsDying()) return;
    if (owner_->activeInHierarchy() && !created_) {
        created_ = true;
        OnCreate();
    }
    bool want = enabled_ && created_ && owner_->activeInHierarchy() && !IsDying();
    if (want && !live_) {
        live_ = true;
        if (!started_) Engine::Current().pendingStarts_.emplace_back(this);
        OnEnable();
    } else if (!want && live_) {
        live_ = false;
        OnDisable();
    }
}

void Component::EnsureStarted() {
    if (started_) return;
    started_ = true;
    OnFirstUpdate();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner_->activeInHierarchy() || IsDying()) {
        Log::Warn("StartRoutine refused: object '" + owner_->name + "' is switched off");
        return {};
    }
    return Engine::Current().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Engine::Current().routines().Stop(handle); }

void Component::StopAllRoutines() { Engine::Current().routines().StopOwner(*this); }

}  // namespace platform
