#include "platform/RoutineScheduler.h"

#include <cassert>

#include "platform/Component.h"
#include "platform/Engine.h"

namespace platform {

coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto next = h.promise().continuation;
    return next ? next : coro::noop_coroutine();
}

namespace detail {
namespace {
thread_local RoutineEntry* g_current = nullptr;

// Timed waits resume within this of their deadline: 30 frames of 1/60 s sum to just under 0.5.
constexpr double kTimeTolerance = 1e-6;

RoutineEntry& Suspend(coro::coroutine_handle<> h, WaitKind kind) {
    assert(g_current && "co_await on a wait outside a started routine");
    RoutineEntry& e = *g_current;
    auto& clock = Engine::Current().clock();
    e.leaf = h;
    e.kind = kind;
    e.frame = kind == WaitKind::Physics ? clock.physicsSteps : clock.frame;
    return e;
}
}  // namespace

RoutineEntry* CurrentRoutine() { return g_current; }

void WaitNextFrame(coro::coroutine_handle<> h) { Suspend(h, WaitKind::NextFrame); }

void WaitScaled(coro::coroutine_handle<> h, double seconds) {
    Suspend(h, WaitKind::Scaled).until = Engine::Current().clock().time + seconds;
}

void WaitReal(coro::coroutine_handle<> h, double seconds) {
    Suspend(h, WaitKind::Real).until = Engine::Current().clock().realtime + seconds;
}

void WaitPredicate(coro::coroutine_handle<> h, std::function<bool()> predicate) {
    Suspend(h, WaitKind::Predicate).predicate = std::move(predicate);
}

void WaitPhysics(coro::coroutine_handle<> h) { Suspend(h, WaitKind::Physics); }
}  // namespace detail

using detail::RoutineEntry;
using detail::WaitKind;

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_) {
        e->owner = nullptr;
        if (e->root) e->root.destroy();
    }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextId_++;
    entry->root = handle;
    entry->leaf = handle;
    entry->owner = &owner;
    entry->ownerLife = owner.LifeToken();
    RoutineEntry& e = *entry;
    entries_.push_back(std::move(entry));
    ++owner.routineCount_;
    int id = e.id;
    Resume(e);
    return {id};
}

void RoutineScheduler::Resume(RoutineEntry& e) {
    RoutineEntry* previous = detail::g_current;
    detail::g_current = &e;
    e.running = true;
    e.kind = WaitKind::None;
    e.leaf.resume();
    e.running = false;
    detail::g_current = previous;
    if (e.root.done()) {
        std::exception_ptr error = e.root.promise().error;
        Kill(e);
        if (error) std::rethrow_exception(error);
    } else if (e.dead) {
        Kill(e);  // stopped from inside its own step: safe to free only now
    }
}

void RoutineScheduler::Kill(RoutineEntry& e) {
    if (e.running) {
        e.dead = true;  // Resume frees it when the step returns
        return;
    }
    if (e.root) {
        e.root.destroy();
        e.root = {};
    }
    if (e.owner && !e.ownerLife.expired()) --e.owner->routineCount_;
    e.owner = nullptr;
    e.dead = true;
    anyDead_ = true;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e->id == handle.id && e->root) Kill(*e);
}

void RoutineScheduler::StopOwner(Component& owner) {
    if (owner.routineCount_ == 0) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        RoutineEntry& e = *entries_[i];
        if (e.owner == &owner && e.root) Kill(e);
    }
}

bool RoutineScheduler::Due(const RoutineEntry& e) const {
    const auto& clock = Engine::Current().clock();
    if (clock.frame <= e.frame) return false;
    switch (e.kind) {
        case WaitKind::NextFrame: return true;
        case WaitKind::Scaled: return clock.time + detail::kTimeTolerance >= e.until;
        case WaitKind::Real: return clock.realtime + detail::kTimeTolerance >= e.until;
        case WaitKind::Predicate: return e.predicate();
        default: return false;
    }
}

void RoutineScheduler::ResumePhysics() {
    const long step = Engine::Current().clock().physicsSteps;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *entries_[i];
        if (e.root && !e.running && e.kind == WaitKind::Physics && step > e.frame) Resume(e);
    }
}

void RoutineScheduler::ResumeFrame() {
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *entries_[i];
        // A predicate may stop its own routine (switching its object off, say): check again.
        if (e.root && !e.running && e.kind != WaitKind::Physics && Due(e) && e.root) Resume(e);
    }
}

void RoutineScheduler::Compact() {
    if (!anyDead_) return;
    std::erase_if(entries_, [](const auto& e) { return e->dead && !e->running; });
    anyDead_ = false;
}

int RoutineScheduler::Count() const {
    int n = 0;
    for (auto& e : entries_) n += e->root ? 1 : 0;
    return n;
}

}  // namespace platform
