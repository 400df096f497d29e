#include "platform/physics/RayFan.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace platform {

using namespace physics_detail;

namespace {

// A stand-in for the angle of a direction that needs no trigonometry: 0 to 4 counter-clockwise
// from +x, rising with the angle, and the opposite direction's key is 2 more (mod 4).
float DirectionKey(float x, float y) {
    if (y >= 0) return x >= 0 ? y / (x + y) : 1 - x / (y - x);
    return x < 0 ? 2 + y / (x + y) : 3 + x / (x - y);
}

constexpr float kBinsPerKey = 32;  // 128 bins over the 4 of a turn
// Key margin on each side of a box's directions, for rounding (about 0.1 degree).
constexpr float kKeySlack = 1e-3f;

}  // namespace

void RayFan::Aim(Vec2 origin, float distance, uint32_t layerMask) {
    PhysicsWorld& world = PhysicsWorld::Get();
    PhysicsWorld::Impl& impl = *world.impl_;
    impl.SyncPending();
    world_ = &impl;
    origin_ = origin;
    distance_ = std::min(distance, kLongestRay);
    mask_ = layerMask;
    changes_ = world.ChangeCount(layerMask);
    gathered_.clear();
    if (distance_ > 0) {
        if (!AroundStillHolds(origin, distance_, changes_)) {
            aroundWorld_ = &impl;
            aroundMask_ = layerMask;
            aroundChanges_ = changes_;
            LookAround(origin, distance_ * (1 + kExtraReach));
        }
        // Of what lies around, what the world itself would hand over for this reach (every box
        // meeting the reach's square), then what rays of this length can hit.
        b2AABB reach;
        reach.lowerBound = B2(origin) - b2Vec2(distance_, distance_);
        reach.upperBound = B2(origin) + b2Vec2(distance_, distance_);
        auto consider = [&](b2Fixture* fixture, const b2AABB& box) {
            if (!b2TestOverlap(reach, box)) return;
            const float lx = box.lowerBound.x - origin.x, ux = box.upperBound.x - origin.x;
            const float ly = box.lowerBound.y - origin.y, uy = box.upperBound.y - origin.y;
            const float dx = std::max({lx, -ux, 0.f}), dy = std::max({ly, -uy, 0.f});
            Candidate k{fixture, std::sqrt(dx * dx + dy * dy), 0, kBins, 0, 4};
            if (!(k.nearest <= distance_)) return;
            // Looked up afresh each aim: rays skip colliders being destroyed or moved off the
            // mask before any sync says so.
            const Collider2D* c = ColliderOf(fixture);
            if (!c || c->IsDying() || !InMask(layerMask, c->sceneObject().layer)) return;
            CoverBins(k, lx, ly, ux, uy);
            gathered_.push_back(k);
        };
        for (const Around& a : around_) {
            b2AABB box;
            box.lowerBound = {a.lx, a.ly};
            box.upperBound = {a.ux, a.uy};
            consider(a.fixture, box);
        }
        // Bodies are taken from the world at every aim: they move, and one on a layer off the
        // mask can go without the mask's change count saying so, taking its fixture with it.
        for (const auto& body : impl.BodyFixtures()) consider(body.fixture, body.box);
        std::sort(gathered_.begin(), gathered_.end(),
                  [](const Candidate& a, const Candidate& b) { return a.nearest < b.nearest; });
    }
    FileByDirection();
}

bool RayFan::AroundStillHolds(Vec2 origin, float distance, uint64_t changes) const {
    if (aroundWorld_ != world_ || aroundMask_ != mask_ || aroundChanges_ != changes ||
        !(aroundHalf_ >= 0))
        return false;
    // The new reach's square inside the one looked up, in the very sums that make both: every
    // box that meets the first then met the second.
    const b2Vec2 at = B2(origin), was = B2(aroundOrigin_);
    const b2Vec2 lo = at - b2Vec2(distance, distance), hi = at + b2Vec2(distance, distance);
    const b2Vec2 wasLo = was - b2Vec2(aroundHalf_, aroundHalf_);
    const b2Vec2 wasHi = was + b2Vec2(aroundHalf_, aroundHalf_);
    return lo.x >= wasLo.x && lo.y >= wasLo.y && hi.x <= wasHi.x && hi.y <= wasHi.y;
}

void RayFan::LookAround(Vec2 origin, float half) {
    PhysicsWorld::Impl& impl = *world_;
    ++lookUps_;
    aroundOrigin_ = origin;
    aroundHalf_ = half;
    around_.clear();
    b2AABB square;
    square.lowerBound = B2(origin) - b2Vec2(half, half);
    square.upperBound = B2(origin) + b2Vec2(half, half);
    auto keep = [&](b2Fixture* f, const b2AABB& box) {
        around_.push_back({f, box.lowerBound.x, box.lowerBound.y, box.upperBound.x,
                           box.upperBound.y});
    };
    for (int layer = 0; layer < 32; ++layer) {
        if (!InMask(mask_, layer)) continue;
        RayGrid& grid = impl.rayIndex[layer];
        grid.Query(square, [&](int id) {
            keep(static_cast<b2Fixture*>(grid.GetUserData(id)), grid.GetBox(id));
        });
    }
}

bool RayFan::Unchanged(Vec2 origin, float distance, uint32_t layerMask) const {
    PhysicsWorld& world = PhysicsWorld::Get();
    PhysicsWorld::Impl& impl = *world.impl_;
    impl.SyncPending();
    if (world_ != &impl || !(origin == origin_) || std::min(distance, kLongestRay) != distance_ ||
        layerMask != mask_ || world.ChangeCount(layerMask) != changes_)
        return false;
    // The count unchanged, every gathered fixture is still there; rays skip colliders being
    // destroyed or moved off the mask before any sync says so.
    for (const Candidate& k : gathered_) {
        const Collider2D* c = ColliderOf(k.fixture);
        if (!c || c->IsDying() || !InMask(layerMask, c->sceneObject().layer)) return false;
    }
    return true;
}

void RayFan::CoverBins(Candidate& c, float lx, float ly, float ux, float uy) const {
    c.firstBin = 0;
    c.bins = kBins;
    // A box holding the origin, or all but touching it, is tested by every ray.
    const float scale = 1 + std::max(std::fabs(origin_.x), std::fabs(origin_.y));
    if (c.nearest <= 1e-4f * scale) return;
    float keys[4] = {DirectionKey(lx, ly), DirectionKey(ux, ly), DirectionKey(ux, uy),
                     DirectionKey(lx, uy)};
    float lo = *std::min_element(keys, keys + 4), hi = *std::max_element(keys, keys + 4);
    // Seen from outside, a box covers less than half a turn (a key span under 2): a wider
    // span means it straddles the start of the keys.
    if (hi - lo > 2) {
        for (float& k : keys)
            if (k < 2) k += 4;
        lo = *std::min_element(keys, keys + 4);
        hi = *std::max_element(keys, keys + 4);
    }
    if (hi - lo > 1.9f) return;  // so near half a turn that rounding could fold it the wrong way
    lo -= kKeySlack;
    hi += kKeySlack;
    const int first = static_cast<int>(std::floor(lo * kBinsPerKey));
    const int last = static_cast<int>(std::floor(hi * kBinsPerKey));
    if (last - first + 1 >= kBins) return;
    c.firstBin = (first % kBins + kBins) % kBins;
    c.bins = last - first + 1;
    const float shift = lo < 0 ? 4.f : lo >= 4 ? -4.f : 0.f;
    c.lo = lo + shift;
    c.hi = hi + shift;
}

void RayFan::FileByDirection() {
    everywhere_.clear();
    binStart_.assign(kBins + 1, 0);
    for (const Candidate& c : gathered_) {
        if (c.bins >= kBins) continue;
        for (int k = 0; k < c.bins; ++k) ++binStart_[((c.firstBin + k) & (kBins - 1)) + 1];
    }
    for (int b = 0; b < kBins; ++b) binStart_[b + 1] += binStart_[b];
    binItems_.resize(binStart_[kBins]);
    // Filled in gathered order, so each bin comes out nearest first.
    std::vector<int>& next = scratch_;
    next.assign(binStart_.begin(), binStart_.end() - 1);
    for (int i = 0; i < static_cast<int>(gathered_.size()); ++i) {
        const Candidate& c = gathered_[i];
        if (c.bins >= kBins) {
            everywhere_.push_back(i);
            continue;
        }
        for (int k = 0; k < c.bins; ++k) binItems_[next[(c.firstBin + k) & (kBins - 1)]++] = i;
    }
}

b2Fixture* RayFan::Nearest(Vec2 direction, b2Vec2& p1, b2Vec2& p2, float& fraction,
                          b2Vec2& normal) const {
    const float len = direction.Length();
    if (!(len > 0) || !(distance_ > 0)) return nullptr;
    // The ray exactly as Raycast builds it, so the shapes' maths gives the same fractions.
    p1 = B2(origin_);
    p2 = B2(origin_ + direction * (distance_ / len));
    if (!((p2 - p1).LengthSquared() > 0)) return nullptr;
    b2RayCastInput input;
    input.p1 = p1;
    input.p2 = p2;
    b2Fixture* best = nullptr;
    fraction = 1;
    normal.Set(0, 0);
    auto test = [&](const Candidate& c) {
        input.maxFraction = fraction;
        b2RayCastOutput out;
        if (!c.fixture->RayCast(&out, input, 0)) return;
        best = c.fixture, fraction = out.fraction, normal = out.normal;
    };
    for (int i : everywhere_) test(gathered_[i]);
    float key = DirectionKey(direction.x, direction.y);
    if (key >= 4) key -= 4;  // rounded up from just under 4
    const int bin = static_cast<int>(key * kBinsPerKey);
    for (int k = binStart_[bin]; k < binStart_[bin + 1]; ++k) {
        const Candidate& c = gathered_[binItems_[k]];
        // Nearest first: once a box begins beyond the hit, so do all the rest.
        if (best && c.nearest > fraction * distance_ * 1.0001f + 1e-5f) break;
        // A box that shares the bin but lies to the side of the ray cannot be hit.
        if ((key >= c.lo && key <= c.hi) || key + 4 <= c.hi) test(c);
    }
    return best;
}

void RayFan::Cast(Vec2 direction, RayHit& result) const {
    b2Vec2 p1, p2, normal;
    float fraction = 1;
    b2Fixture* best = Nearest(direction, p1, p2, fraction, normal);
    if (!best) return PhysicsWorld::Impl::ClearHit(result);
    const b2Vec2 point = (1.0f - fraction) * p1 + fraction * p2;
    world_->FillHit(result, best, point, normal, fraction, distance_);
}

bool RayFan::CastPoint(Vec2 direction, Vec2& point, float& distance) const {
    b2Vec2 p1, p2, normal;
    float fraction = 1;
    if (!Nearest(direction, p1, p2, fraction, normal)) return false;
    // As FillHit makes them.
    point = V2((1.0f - fraction) * p1 + fraction * p2);
    distance = fraction * distance_;
    return true;
}

}  // namespace platform
