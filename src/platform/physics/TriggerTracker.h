#pragma once
// Trigger start/end by overlap state: the set of overlapping (trigger, other) pairs of each
// step is compared with the previous step's, and the differences become calls.
#include <cstdint>
#include <vector>

#include "platform/Ref.h"

namespace platform {

class Collider2D;

class TriggerTracker {
  public:
    /// Starts collecting this step's overlapping pairs.
    void BeginStep();
    /// One overlapping pair of this step; each pair is added at most once per step.
    void Add(Collider2D& a, Collider2D& b);
    /// Compares with the previous step: pairs that appeared start, pairs that vanished end.
    void EndStep();
    /// Makes the calls found by EndStep: ends first, then starts, each in pair order. A call is
    /// skipped once either collider has ended its pairs silently or is being destroyed, and a
    /// receiving object being destroyed gets no more calls.
    void Dispatch();
    /// Ends every pair of `c` without calls, including calls still due in this dispatch.
    void Forget(Collider2D& c);
    /// Ends every pair without calls: their colliders are all going at once. Calls still due
    /// in a dispatch under way are skipped as their colliders go.
    void ForgetAll() { previous_.clear(); }

    size_t pairCount() const { return previous_.size(); }

  private:
    struct Pair {
        uint64_t key;
        Ref<Collider2D> a, b;
        bool operator<(const Pair& o) const { return key < o.key; }
    };
    struct Call {
        Ref<Collider2D> a, b;
        uint32_t epochA, epochB;
    };

    static bool StillDue(const Call& call);
    static void Notify(const Call& call, bool start);

    std::vector<Pair> previous_, current_;
    std::vector<Call> started_, ended_;
};

}  // namespace platform
