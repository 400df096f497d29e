#pragma once
// The SDL backend: draws the render world and the interface each frame, in a window or, with
// no display at all, into an off-screen picture on request (screenshots, tests).
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/render/Pixels.h"

namespace platform {

namespace sdl {
class Backend;
}

class SdlRenderer : public Subsystem {
public:
    struct WindowSettings {
        std::string title = "Maze Race";
        int width = 540;
        int height = 960;
        bool resizable = true;
        bool vsync = true;
    };
    /// What happened to the window since the last pump.
    struct WindowEvents {
        bool quit = false;         ///< closed, Escape, or the system ends the app
        std::vector<bool> pauses;  ///< application pause (true) / resume (false), in order
    };

    SdlRenderer();
    ~SdlRenderer() override;

    /// Opens the game window; false (logged) when there is no display.
    bool OpenWindow(const WindowSettings& settings);
    /// Draws into an off-screen picture of `width` x `height` pixels; needs no display.
    bool OpenHeadless(int width, int height);
    bool isOpen() const;
    bool hasWindow() const;

    /// Window: draws and shows every frame. Headless: draws only for a requested screenshot.
    void Render() override;

    /// Writes the next drawn frame to `path` as a PNG; see screenshotError().
    void RequestScreenshot(std::string path);
    bool screenshotPending() const { return !screenshotPath_.empty(); }
    /// Empty after a successful screenshot, else why it failed.
    const std::string& screenshotError() const { return screenshotError_; }

    /// Draws the scene as it stands now and returns the picture.
    Pixels RenderNow();

    /// Reads the window's events into Input and reports window changes. Between frames.
    WindowEvents PumpEvents();

private:
    void Capture();

    std::unique_ptr<sdl::Backend> backend_;
    std::string screenshotPath_;
    std::string screenshotError_;
};

}  // namespace platform
