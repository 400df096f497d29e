#pragma once
// Runs every started routine at the points of the frame its awaitable names.
#include <memory>
#include <vector>

#include "platform/Ref.h"
#include "platform/Routine.h"

namespace platform {

namespace detail {
enum class WaitKind { None, NextFrame, Scaled, Real, Predicate, Physics };

struct RoutineEntry {
    int id = 0;
    Routine::Handle root;
    coro::coroutine_handle<> leaf;  // innermost suspended coroutine of the chain
    Component* owner = nullptr;
    Life ownerLife;
    WaitKind kind = WaitKind::None;
    long frame = 0;       // frame in which the wait began
    double until = 0;     // deadline for timed waits
    std::function<bool()> predicate;
    bool running = false;
    bool dead = false;
};
}  // namespace detail

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Runs the routine's first step now; it is then resumed by the frame loop.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    /// Stops every routine `owner` started (a no-op when it has none).
    void StopOwner(Component& owner);

    /// Resumes routines waiting for the physics step.
    void ResumePhysics();
    /// Resumes routines whose frame, timed or predicate wait is over.
    void ResumeFrame();
    /// Drops the entries of ended routines.
    void Compact();

    int Count() const;

private:
    void Resume(detail::RoutineEntry& e);
    void Kill(detail::RoutineEntry& e);
    bool Due(const detail::RoutineEntry& e) const;

    std::vector<std::unique_ptr<detail::RoutineEntry>> entries_;
    int nextId_ = 1;
    bool anyDead_ = false;
};

}  // namespace platform
