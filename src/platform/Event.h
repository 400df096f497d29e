#pragma once
// Ordered listener lists. A listener belongs to an owner and is skipped once that owner is
// destroyed (or its destruction is pending).
#include <functional>
#include <memory>
#include <vector>

#include "platform/Ref.h"

namespace platform {

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    /// Adds a listener that lives as long as `owner`. Added during an invoke, it is first
    /// called by the next invoke.
    void AddListener(const Tracked& owner, Fn fn) {
        Add({owner.LifeToken(), &owner, true, false, std::move(fn)});
    }
    /// Adds a listener with no owner: scene wiring that lives as long as the event.
    void AddListener(Fn fn) { Add({{}, nullptr, false, false, std::move(fn)}); }

    /// Removes every listener `owner` added.
    void RemoveListeners(const Tracked& owner) {
        const Life token = owner.LifeToken();
        auto drop = [&](std::vector<Listener>& list) {
            for (auto& l : list)
                if (l.owned && l.owner == token) l.removed = true;
        };
        drop(listeners_);
        drop(pending_);
        Prune();
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) l.removed = true;
        pending_.clear();
        Prune();
    }

    /// Calls the live listeners in the order they were added.
    void Invoke(Args... args) {
        // A listener that throws must not leave the event believing it is still invoking:
        // every later addition would wait for an invoke end that never comes.
        struct Depth {
            Event& e;
            explicit Depth(Event& ev) : e(ev) { ++e.invoking_; }
            ~Depth() {
                --e.invoking_;
                e.Prune();
            }
        } depth(*this);
        const size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i) {
            Listener& l = listeners_[i];
            if (l.removed || !Live(l)) continue;
            l.fn(args...);
        }
    }

    /// Listeners that an invoke would call now.
    int ListenerCount() const {
        int n = 0;
        for (auto& l : listeners_) n += (!l.removed && Live(l)) ? 1 : 0;
        return n;
    }

private:
    struct Listener {
        Life owner;
        const Tracked* ownerObject;  // read only while `owner` lives
        bool owned;
        bool removed;
        Fn fn;
    };

    static bool Live(const Listener& l) {
        if (!l.owned) return true;
        return !l.owner.expired() && !l.ownerObject->IsDying();
    }
    void Add(Listener l) {
        if (invoking_ > 0)
            pending_.push_back(std::move(l));
        else
            listeners_.push_back(std::move(l));
    }
    void Prune() {
        if (invoking_ > 0) return;
        std::erase_if(listeners_, [](const Listener& l) {
            return l.removed || (l.owned && l.owner.expired());
        });
        for (auto& l : pending_) listeners_.push_back(std::move(l));
        pending_.clear();
    }

    std::vector<Listener> listeners_;
    std::vector<Listener> pending_;
    int invoking_ = 0;
};

}  // namespace platform
