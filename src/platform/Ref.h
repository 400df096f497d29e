#pragma once
// Liveness tokens and weak references to scene objects and components.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace platform {

namespace detail {
/// One count per place of the table of lives; a place's count moves on when its object ends.
/// Plain arrays, set up before any constructor runs and never freed: objects may begin during
/// static initialisation and end during static destruction.
struct LifeTable {
    uint32_t* counts = nullptr;
    uint32_t places = 0, capacity = 0;
    uint32_t* free = nullptr;  // places whose objects have ended
    uint32_t freeCount = 0, freeCapacity = 0;

    uint32_t Take();
    void Release(uint32_t place);
    void GrowCounts();
    void GrowFree();
};
inline LifeTable lifeTable;

inline uint32_t LifeTable::Take() {
    if (freeCount > 0) return free[--freeCount];
    if (places == capacity) GrowCounts();
    counts[places] = 0;
    return places++;
}

inline void LifeTable::Release(uint32_t place) {
    ++counts[place];
    if (freeCount == freeCapacity) GrowFree();
    free[freeCount++] = place;
}
}  // namespace detail

/// One object's lifetime as its references see it: a place in a table shared by every tracked
/// object, and the count that place stood at when the object took it. The object's end moves
/// the count on, so every token taken from it reads as expired from then on, and the place
/// serves a later object. Ending costs a write into a dense table: no allocation, no atomic
/// count, which matters when a scene of thousands of objects goes in one frame.
class Life {
public:
    /// Expired from the start.
    Life() = default;
    bool expired() const {
        return place_ == kNone || detail::lifeTable.counts[place_] != count_;
    }
    bool operator==(const Life&) const = default;

private:
    friend class Tracked;
    friend class Engine;
    static constexpr uint32_t kNone = UINT32_MAX;

    static Life Begin() {
        Life life;
        life.place_ = detail::lifeTable.Take();
        life.count_ = detail::lifeTable.counts[life.place_];
        return life;
    }
    /// Ends the life this token names, unless it has ended already (through another token).
    void End() {
        if (place_ != kNone && !expired()) detail::lifeTable.Release(place_);
        place_ = kNone;
    }

    uint32_t place_ = kNone;
    uint32_t count_ = 0;
};

/// Base of everything a `Ref` can point at and an event listener can be owned by.
class Tracked {
public:
    Tracked() : life_(Life::Begin()) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { life_.End(); }

    /// A handle on this object's life; expires when the object is destroyed.
    Life LifeToken() const { return life_; }
    /// True once destruction has been requested (the object still exists until the frame ends).
    bool IsDying() const { return dying_; }

protected:
    void MarkDying() { dying_ = true; }
    /// Ends the life its Refs watch, before the memory itself goes: they read null from here on.
    void Expire() { life_.End(); }

private:
    Life life_;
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
    Life token_;
};

}  // namespace platform
