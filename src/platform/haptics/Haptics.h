#pragma once
// A short buzz for hits and deaths: the pad's or phone's rumble motor where there is one (SDL's
// haptic rumble; the browser's vibration call in the browser build), nothing on a desktop
// without one. Game code never sees SDL.
namespace platform {

class Haptics {
public:
    /// Looks for a rumble device (windowed runs). Without one, Rumble only counts.
    static void Open();
    static void Close();
    /// Whether a device will actually shake.
    static bool HasDevice();

    /// Switched off by the player's settings: Rumble does nothing at all.
    static void SetEnabled(bool on);
    static bool enabled();

    /// Shakes at `strength` (0..1, clamped) for `ms` milliseconds, when enabled.
    static void Rumble(float strength, int ms);

    /// Rumbles requested while enabled, device or not (tests, the event log's `rumble` line).
    static int requests();
    /// Forgets the count and switches back on (tests).
    static void Reset();
};

}  // namespace platform
