#pragma once
// Many rays from one origin, all of one length and against one layer mask, as a view cone casts
// them. The colliders within reach are gathered once and filed by the directions they cover as
// seen from the origin, nearest first; each ray then tests only those in its own direction and
// stops at the first one that lies beyond its nearest hit. The physics world is asked for what
// lies a little beyond the reach, and that list serves the following aims while the origin
// stays within the extra and nothing on the mask changes: a character walking through still
// walls looks the world up once every few frames.
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayHit.h"

class b2Fixture;
struct b2Vec2;

namespace platform {

class RayFan {
public:
    /// Gathers what rays of `distance` world units from `origin` can hit on `layerMask`, in the
    /// current engine's physics world as it stands now (colliders switched on since the last
    /// step included, as Raycast sees them). Keeps its storage between aims: once grown, aiming
    /// allocates nothing. Asks the world only when the last answer it gave cannot serve (see
    /// lookUps).
    void Aim(Vec2 origin, float distance, uint32_t layerMask);

    /// Into `result`, the answer of Physics2D::Raycast(origin, direction, distance, layerMask)
    /// for the last aim: the same hit flag, point, fraction, distance and normal; where two
    /// colliders are hit at exactly the same fraction, either may be named. Valid while nothing
    /// in the world changes (no step, sync or collider switched on or off since the aim).
    /// References in `result` that already name the hit's targets are kept, not taken again.
    void Cast(Vec2 direction, RayHit& result) const;
    RayHit Cast(Vec2 direction) const {
        RayHit result;
        Cast(direction, result);
        return result;
    }
    /// The same ray as Cast, for a caller that needs only where it stops: whether it hits, and
    /// then the very point and distance Cast gives, without looking up what was hit.
    bool CastPoint(Vec2 direction, Vec2& point, float& distance) const;

    /// Whether aiming again as the last aim did would gather the very same colliders, and
    /// every ray would answer as before: nothing on the mask has come, gone, moved (bodies
    /// included) or changed layer as of the last sync, and no gathered collider is being
    /// destroyed or has left the mask since. False before the first aim.
    bool Unchanged(Vec2 origin, float distance, uint32_t layerMask) const;

    /// Colliders gathered by the last aim (for tests and benchmarks).
    int gathered() const { return static_cast<int>(gathered_.size()); }
    /// Aims that asked the physics world for the colliders around the origin, since this fan
    /// was made (for tests and benchmarks). The others took them from the last answer: the
    /// same world, mask and change count, and the new reach inside the square it covered.
    uint64_t lookUps() const { return lookUps_; }

    /// Extra reach asked for on each side, as a share of the aim's `distance`, so that the
    /// following aims from nearby origins need not ask again.
    static constexpr float kExtraReach = 0.25f;

private:
    struct Candidate {
        b2Fixture* fixture;
        float nearest;  // distance from the origin to the fixture's box: no hit comes closer
        int firstBin;   // the bins of the directions its box covers, onwards round the turn
        int bins;       // kBins: every direction (the box holds the origin, or nearly)
        float lo, hi;   // those directions' keys, lo in [0, 4) and hi above it (maybe past 4)
    };
    static constexpr int kBins = 128;  // a power of two: bins wrap by a mask
    /// The bins of the directions that the box (lower x, lower y, upper x, upper y) covers.
    void CoverBins(Candidate& c, float lx, float ly, float ux, float uy) const;
    /// Files every gathered collider under the bins it covers, each bin nearest first.
    void FileByDirection();
    /// The ray along `direction`, as Raycast builds it, and the first fixture it hits (null
    /// for none) at `fraction` with `normal`.
    b2Fixture* Nearest(Vec2 direction, b2Vec2& p1, b2Vec2& p2, float& fraction,
                       b2Vec2& normal) const;
    /// Whether the colliders around the last look-up are still all there are within `distance`
    /// of `origin` (an aim of the same world and mask).
    bool AroundStillHolds(Vec2 origin, float distance, uint64_t changes) const;
    /// Asks the world for every collider on the mask whose box meets the square of half side
    /// `half` around `origin`.
    void LookAround(Vec2 origin, float half);

    PhysicsWorld::Impl* world_ = nullptr;  // of the last aim
    Vec2 origin_;
    float distance_ = 0;
    uint32_t mask_ = 0;
    uint64_t changes_ = 0;             // the mask's change count at the last aim
    std::vector<Candidate> gathered_;  // by `nearest`
    std::vector<int> everywhere_;      // gathered, seen in every direction (the origin is inside)
    std::vector<int> binStart_;        // kBins + 1 offsets into binItems_
    std::vector<int> binItems_;        // gathered, bin by bin, each bin by `nearest`
    std::vector<int> scratch_;

    // What the last look-up found, for the aims that follow it.
    struct Around {
        b2Fixture* fixture;
        float lx, ly, ux, uy;  // its box, lower and upper corners
    };
    std::vector<Around> around_;  // static colliders, in the world's order: layer by layer
    PhysicsWorld::Impl* aroundWorld_ = nullptr;
    Vec2 aroundOrigin_;
    float aroundHalf_ = -1;  // half side of the square looked up; negative: none
    uint32_t aroundMask_ = 0;
    uint64_t aroundChanges_ = 0;
    uint64_t lookUps_ = 0;
};

}  // namespace platform
