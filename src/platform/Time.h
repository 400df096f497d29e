#pragma once
// Game time as components read it. The engine's frame loop is the only writer.

namespace platform {

class Time {
public:
    /// 1 runs the game normally, 0 stops scaled time (pause); physics and scaled waits follow it.
    static float timeScale();
    static void SetTimeScale(float scale);
    /// Scaled duration of the current frame, seconds.
    static float deltaTime();
    /// Real duration of the current frame, seconds (clamped like the frame itself).
    static float unscaledDeltaTime();
    /// Length of one physics step, seconds.
    static float fixedDeltaTime();
    /// Scaled seconds since start-up.
    static double time();
    /// Real seconds since start-up; in fixed-step runs the sum of the stepped real durations.
    static double realtimeSinceStartup();
    /// Frames begun since start-up.
    static long frameCount();
    /// Frames per second the window paces to.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace platform
