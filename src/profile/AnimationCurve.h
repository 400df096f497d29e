#pragma once
// A value over time given by keys, for easing motions that content tunes.
#include <algorithm>
#include <vector>

namespace game {

/// Keys (time, value) in increasing time. Between two keys the value eases in and out
/// (flat at each key) when `smooth` is set, else it runs straight; before the first key and
/// after the last it holds their values. With no keys it is 0 everywhere.
struct AnimationCurve {
    struct Key {
        float time = 0;
        float value = 0;
    };
    std::vector<Key> keys;
    bool smooth = true;

    float Evaluate(float t) const {
        if (keys.empty()) return 0;
        if (t <= keys.front().time) return keys.front().value;
        if (t >= keys.back().time) return keys.back().value;
        auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](float x, const Key& k) { return x < k.time; });
        const Key& b = *next;
        const Key& a = *(next - 1);
        float u = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1;
        if (smooth) u = u * u * (3 - 2 * u);
        return a.value + (b.value - a.value) * u;
    }
};

}  // namespace game
