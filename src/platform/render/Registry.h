#pragma once
// A list of the live components of one kind (cameras, renderers, lights) that the render
// passes walk each frame. A component adds itself when enabled and leaves when disabled;
// walking is safe while entries join or leave.
#include <functional>
#include <vector>

#include "platform/Ref.h"

namespace platform {

/// Base of a component a Registry lists: the slot it is kept by, -1 while not listed.
class RegistryEntry {
public:
    int& RegistrySlot() { return registrySlot_; }

private:
    int registrySlot_ = -1;
};

/// T provides `int& RegistrySlot()` (usually through RegistryEntry), -1 while not listed.
template <class T>
class Registry {
public:
    void Add(T& item) {
        if (item.RegistrySlot() >= 0) return;
        item.RegistrySlot() = static_cast<int>(items_.size());
        items_.emplace_back(&item);
    }
    void Remove(T& item) {
        int& slot = item.RegistrySlot();
        if (slot < 0) return;
        items_[slot] = nullptr;
        slot = -1;
        holes_ = true;
    }
    /// Calls `f(T&)` on each listed item, in the order they joined. Items that join during
    /// the walk are first visited by the next walk.
    template <class F>
    void ForEach(F&& f) {
        Compact();
        ++walking_;
        const size_t n = items_.size();
        for (size_t i = 0; i < n; ++i)
            if (T* t = items_[i].get()) f(*t);
        --walking_;
    }
    /// First listed item that satisfies `pred`, or null.
    template <class P>
    T* Find(P&& pred) {
        for (auto& ref : items_)
            if (T* t = ref.get(); t && pred(*t)) return t;
        return nullptr;
    }
    size_t size() const { return items_.size(); }

private:
    void Compact() {
        if (!holes_ || walking_ > 0) return;
        size_t out = 0;
        for (size_t i = 0; i < items_.size(); ++i)
            if (T* t = items_[i].get()) {
                t->RegistrySlot() = static_cast<int>(out);
                items_[out++] = items_[i];
            }
        items_.resize(out);
        holes_ = false;
    }
    std::vector<Ref<T>> items_;
    bool holes_ = false;
    int walking_ = 0;
};

}  // namespace platform
