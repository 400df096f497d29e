#include "platform/Random.h"

namespace platform {
namespace {

struct Pcg32 {
    uint64_t state = 0x853c49e6748fea9bULL;
    uint64_t inc = 0xda3e39cb94b95bdbULL;

    uint32_t Next() {
        uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((0u - rot) & 31u));
    }
    void Seed(uint64_t seed) {
        state = 0;
        inc = (0xda3e39cb94b95bdbULL << 1u) | 1u;
        Next();
        state += seed;
        Next();
    }
};

Pcg32& Generator() {
    static Pcg32 g = [] {
        Pcg32 p;
        p.Seed(0x5eedULL);
        return p;
    }();
    return g;
}

}  // namespace

void Random::InitState(uint64_t seed) { Generator().Seed(seed); }

uint32_t Random::NextBits() { return Generator().Next(); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>(Bounded(span, NextBits)));
}

float Random::Value() { return UnitFromStep(Bounded(kUnitSteps + 1, NextBits)); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace platform
