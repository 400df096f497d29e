#pragma once
// Liveness tokens and weak references to scene objects and components.
#include <memory>

namespace platform {

/// Shared token of one object's lifetime: it dies at the end of the frame in which destruction
/// was requested, when the object is destroyed. Whether destruction is pending is the object's
/// own flag, readable while the token lives.
struct Life {};

/// Base of everything a `Ref` can point at and an event listener can be owned by.
class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() = default;

    /// A weak handle on this object's life; expires when the object is destroyed.
    std::weak_ptr<Life> LifeToken() const { return life_; }
    /// True once destruction has been requested (the object still exists until the frame ends).
    bool IsDying() const { return dying_; }

protected:
    void MarkDying() { dying_ = true; }
    /// Ends the life its Refs watch, before the memory itself goes: they read null from here on.
    void Expire() { life_.reset(); }

private:
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
    bool dying_ = false;
};

/// Weak reference: reads as null once its target has been destroyed. Keep these, never raw
/// pointers, across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}           // NOLINT: a null ref converts implicitly like a pointer
    Ref(T* target) : ptr_(target) {  // NOLINT
        if (target) token_ = static_cast<const Tracked*>(target)->LifeToken();
    }
    Ref(T& target) : Ref(&target) {}  // NOLINT

    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

    /// The target, or null when it is gone.
    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    /// True when the target exists and no destruction is pending for it.
    bool alive() const {
        const T* target = get();
        return target && !static_cast<const Tracked*>(target)->IsDying();
    }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<Life> token_;
};

}  // namespace platform
