/*
 * Rounds seconds down and splits them into two padded fields for a label, so 75.9 becomes 01:15.
 */
#include "maze/RedSquareTimer.h"

#include <cmath>

namespace game {
namespace {

struct MinutesSeconds {
    int minutes, seconds;
};

MinutesSeconds Split(float seconds) {
    return {static_cast<int>(std::floor(seconds / 60.f)),
            static_cast<int>(std::floor(seconds)) % 60};
}

std::string TwoDigits(int v) {
    return (v <= 9 ? "0" : "") + std::to_string(v);
}

}  // namespace

std::string RedSquareTimer::Format(float seconds) {
    const MinutesSeconds ms = Split(seconds);
    return TwoDigits(ms.minutes) + ":" + TwoDigits(ms.seconds);
}

void RedSquareTimer::SetTime(float seconds) {
    const MinutesSeconds ms = Split(seconds);
    const int whole = ms.minutes * 60 + ms.seconds;
    if (whole != time) {
        time = whole;
        if (Text) Text->text = Format(seconds);
    }
    // Tested outside the change check because time starts at 0: a first value below one second
    // changes nothing above, yet must still colour the label.
    if (time == 0 && Text) Text->color = platform::Color{1, 0, 0, 1};
}

}  // namespace game
