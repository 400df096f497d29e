#pragma once
// Drives the engine's frames for the program: in the window, paced to the target frame rate,
// or headless, as fast as it goes with a fixed step.
#include <functional>
#include <string>

#include "platform/Engine.h"

namespace platform {

struct LoopSettings {
    bool window = true;
    int width = 540;  ///< window (or off-screen picture) size in pixels
    int height = 960;
    int frames = -1;         ///< stop after this many frames; -1 runs until the player quits
    std::string screenshot;  ///< write the last frame here as a PNG
    std::string title = "Maze Race";
    /// Headless with `frames` -1: run until the game asks to quit (Engine::RequestQuit), at most
    /// this many frames; otherwise one frame.
    bool untilQuit = false;
    int maxFrames = 30 * 60 * 30;
    /// Called before each frame with its number (tools feed input here), and once after the last
    /// frame ran, before the quit calls (tools read the game's state here).
    std::function<void(int frame)> beforeFrame;
    std::function<void(int frame)> afterFrame;  ///< right after each frame ran (timing tools)
    std::function<void()> afterLastFrame;
};

/// Chains `hook` onto the loop's before-frame hook, to run after whatever is there already.
void AddBeforeFrame(LoopSettings& loop, std::function<void(int frame)> hook);

/// True when a window can be opened (a display, or SDL_VIDEODRIVER naming an off-screen one).
bool DisplayAvailable();

/// Runs frames until the window is closed, Escape is pressed, or `frames` have run, then makes
/// the application-quit calls. Minimising the window (or the system sending the app to the
/// background) makes the application-pause calls. Returns 0, or 1 when the window cannot be
/// opened or the screenshot cannot be written. In the browser build the window run is handed
/// to the page and this returns at once (RunBrowserLoop): keep `engine` alive past main().
int RunFrameLoop(Engine& engine, const LoopSettings& settings);

}  // namespace platform
