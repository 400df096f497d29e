#pragma once
#include <array>
#include <bitset>
#include <cstdint>

#include "platform/input/Input.h"

namespace platform {

/// Which pointer each finger on a touch screen is: a finger going down takes the lowest free
/// touch number, so the first finger is the primary pointer (touch 0) and, once it lifts, the
/// next finger down is again. Fingers beyond kTouches at once are not followed (-1).
class TouchSlots {
public:
    /// The touch the finger now is, or -1 when every one is taken (or it is down already).
    int Down(int64_t finger) {
        if (Find(finger) >= 0) return -1;
        for (int t = 0; t < kTouches; ++t)
            if (!used_[t]) {
                used_[t] = true;
                fingers_[t] = finger;
                return t;
            }
        return -1;
    }
    /// The touch a finger that is down is, else -1.
    int Find(int64_t finger) const {
        for (int t = 0; t < kTouches; ++t)
            if (used_[t] && fingers_[t] == finger) return t;
        return -1;
    }
    /// Frees the finger's touch and returns it (-1 for a finger not followed).
    int Up(int64_t finger) {
        int t = Find(finger);
        if (t >= 0) used_[t] = false;
        return t;
    }

private:
    std::array<int64_t, kTouches> fingers_{};
    std::bitset<kTouches> used_;
};

}  // namespace platform
