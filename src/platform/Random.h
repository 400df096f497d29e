#pragma once
// The one shared random generator. Its own bit mixing (PCG32) and range mapping, so a seed
// replays the same round on every compiler and standard library.
#include <cstdint>

namespace platform {

class Random {
public:
    /// Restarts the shared stream; the same seed gives the same draws.
    static void InitState(uint64_t seed);
    /// Whole number uniform in [a, b); a when b <= a.
    static int Range(int a, int b);
    /// Float uniform in [min, max], both ends included.
    static float Range(float min, float max);
    /// Float uniform in [0, 1], both ends included.
    static float Value();

    /// The raw 32-bit draw behind every other call.
    static uint32_t NextBits();

    /// Maps a draw of `kUnitSteps + 1` equally likely values onto [0, 1]: 0 -> 0, kUnitSteps -> 1.
    static constexpr uint32_t kUnitSteps = 1u << 24;
    static constexpr float UnitFromStep(uint32_t step) {
        return static_cast<float>(step) / static_cast<float>(kUnitSteps);
    }
    /// Uniform whole number in [0, bound) from a source of 32-bit draws (no modulo bias).
    template <class Source>
    static uint32_t Bounded(uint32_t bound, Source&& next) {
        // Lemire's multiply-and-reject.
        uint64_t m = uint64_t{next()} * bound;
        auto low = static_cast<uint32_t>(m);
        if (low < bound) {
            uint32_t threshold = (0u - bound) % bound;
            while (low < threshold) {
                m = uint64_t{next()} * bound;
                low = static_cast<uint32_t>(m);
            }
        }
        return static_cast<uint32_t>(m >> 32);
    }
};

}  // namespace platform
