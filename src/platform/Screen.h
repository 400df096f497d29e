#pragma once
// The size of the picture the player sees, in pixels. The window backend keeps it current;
// without one it stays at the portrait default, and tests may set it.

namespace platform {

class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    /// Drawable width in pixels.
    static int width();
    /// Drawable height in pixels.
    static int height();
    /// Called by the backend on start-up and on every resize; sizes below 1 are raised to 1.
    static void SetSize(int width, int height);
};

}  // namespace platform
