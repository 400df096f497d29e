#pragma once
// Frame routines: C++20 coroutines owned by the component that started them.
//
//   platform::Routine Blink() {
//       while (true) { sprite->SetEnabled(!sprite->enabled()); co_await platform::WaitSeconds{0.5}; }
//   }
//   ...  StartRoutine(Blink());
//
// Write routines as member functions or free functions taking inputs by value: a capturing
// lambda coroutine dies with its closure before it resumes.
#include <exception>
#include <functional>
#include <utility>

// The one place that names the coroutine library: the browser build's standard library (libc++
// 13) still keeps it under <experimental/coroutine>. Platform code says `coro::` for it.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <experimental/coroutine>
namespace platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace platform::coro
#else
#include <coroutine>
namespace platform::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace platform::coro
#endif

namespace platform {

class Component;

namespace detail {
struct RoutineEntry;
/// The entry whose coroutine chain is running right now (null outside routines).
RoutineEntry* CurrentRoutine();
void WaitNextFrame(coro::coroutine_handle<> h);
void WaitScaled(coro::coroutine_handle<> h, double seconds);
void WaitReal(coro::coroutine_handle<> h, double seconds);
void WaitPredicate(coro::coroutine_handle<> h, std::function<bool()> predicate);
void WaitPhysics(coro::coroutine_handle<> h);
}  // namespace detail

/// A frame routine. Start it with `Component::StartRoutine`, or `co_await` it from another
/// routine to run it to its end as one step of the caller.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        coro::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        coro::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
        std::exception_ptr error;

        Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    /// Awaiting a routine runs it inside the caller; the caller resumes when it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        coro::coroutine_handle<> await_suspend(coro::coroutine_handle<> parent) noexcept {
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    Awaiter operator co_await() const& noexcept { return {handle_}; }
    Awaiter operator co_await() const&& noexcept { return {handle_}; }

    /// Hands the coroutine frame to the scheduler (which then owns it).
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// Identifies a started routine, for `Component::StopRoutine`.
struct RoutineHandle {
    int id = 0;
    explicit operator bool() const { return id != 0; }
};

/// Resumes in the frame after the one it was awaited in.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const { detail::WaitNextFrame(h); }
    void await_resume() const noexcept {}
};

/// Resumes once `seconds` of scaled game time have passed (never in the same frame).
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const { detail::WaitScaled(h, seconds); }
    void await_resume() const noexcept {}
};

/// Resumes once `seconds` of real time have passed, whatever the time scale.
struct WaitRealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const { detail::WaitReal(h, seconds); }
    void await_resume() const noexcept {}
};

/// Resumes in the first later frame in which `predicate` holds; tested once a frame.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const { detail::WaitPredicate(h, predicate); }
    void await_resume() const noexcept {}
};

/// Resumes at the next physics step, before the world steps.
struct NextPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const { detail::WaitPhysics(h); }
    void await_resume() const noexcept {}
};

}  // namespace platform
