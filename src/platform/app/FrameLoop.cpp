#include "platform/app/FrameLoop.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/render/SdlRenderer.h"
#ifdef __EMSCRIPTEN__
#include "platform/app/BrowserLoop.h"
#endif

namespace platform {

bool DisplayAvailable() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
#if defined(__linux__) && !defined(__ANDROID__)
    // Without an X or Wayland display SDL would probe the console, then fall back to drawing
    // off screen: a desktop run with nothing to show on.
    if (!asked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    bool ok =
        SDL_GetNumVideoDisplays() > 0 && (asked || (driver != "offscreen" && driver != "dummy"));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

void AddBeforeFrame(LoopSettings& loop, std::function<void(int frame)> hook) {
    loop.beforeFrame = [before = std::move(loop.beforeFrame), hook = std::move(hook)](int frame) {
        if (before) before(frame);
        hook(frame);
    };
}

namespace {

int Finish(Engine& engine, const SdlRenderer* renderer, const LoopSettings& s) {
    if (s.afterLastFrame) s.afterLastFrame();
    engine.ApplicationQuit();
    if (s.screenshot.empty() || !renderer) return 0;
    if (renderer->screenshotPending()) {
        std::fprintf(stderr, "mazerace: the run ended before the screenshot frame\n");
        return 1;
    }
    if (!renderer->screenshotError().empty()) {
        std::fprintf(stderr, "mazerace: screenshot failed: %s\n",
                     renderer->screenshotError().c_str());
        return 1;
    }
    return 0;
}

int RunHeadless(Engine& engine, const LoopSettings& s) {
    Screen::SetSize(s.width, s.height);
    SdlRenderer* renderer = nullptr;
    if (!s.screenshot.empty()) {
        renderer = &engine.GetOrAddSubsystem<SdlRenderer>();
        if (!renderer->OpenHeadless(s.width, s.height)) return 1;
    }
    const bool untilQuit = s.frames < 0 && s.untilQuit;
    const int frames = s.frames >= 0 ? s.frames : untilQuit ? s.maxFrames : 1;
    int i = 0;
    for (; i < frames && !engine.quitRequested(); ++i) {
        if (renderer && i == frames - 1 && !untilQuit) renderer->RequestScreenshot(s.screenshot);
        if (s.beforeFrame) s.beforeFrame(i);
        // Headless frames are exactly 1/30 s whatever the target rate, so a seed replays a run.
        engine.Step(1.0 / 30.0);
        if (s.afterFrame) s.afterFrame(i);
    }
    if (untilQuit && !engine.quitRequested()) {
        std::fprintf(stderr, "mazerace: the run did not end within %d frames\n", frames);
        if (s.afterLastFrame) s.afterLastFrame();
        engine.ApplicationQuit();
        return 1;
    }
    if (untilQuit && renderer) {
        // The frame that asked to quit is the last one: draw it now rather than every frame.
        std::string error;
        if (!renderer->RenderNow().SavePng(s.screenshot, &error)) {
            std::fprintf(stderr, "mazerace: screenshot failed: %s\n", error.c_str());
            if (s.afterLastFrame) s.afterLastFrame();
            engine.ApplicationQuit();
            return 1;
        }
    }
    return Finish(engine, renderer, s);
}

int RunWindow(Engine& engine, const LoopSettings& s) {
    auto& renderer = engine.GetOrAddSubsystem<SdlRenderer>();
    SdlRenderer::WindowSettings ws;
    ws.title = s.title;
    ws.width = s.width;
    ws.height = s.height;
    if (!renderer.OpenWindow(ws)) return 1;
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    bool paused = false;
    for (int frame = 0; s.frames < 0 || frame < s.frames; ++frame) {
        SdlRenderer::WindowEvents events = renderer.PumpEvents();
        for (bool p : events.pauses)
            if (p != paused) engine.ApplicationPause(paused = p);
        if (events.quit || engine.quitRequested()) break;
        if (s.beforeFrame) s.beforeFrame(frame);
        if (!s.screenshot.empty() && frame == (s.frames >= 0 ? s.frames : 1) - 1)
            renderer.RequestScreenshot(s.screenshot);

        const Uint64 start = SDL_GetPerformanceCounter();
        double dt = frame == 0 ? 1.0 / Time::targetFrameRate() : (start - last) / ticks;
        last = start;
        engine.Step(dt);
        if (s.afterFrame) s.afterFrame(frame);
        if (s.frames < 0 && !s.screenshot.empty() && frame == 0) break;

        // Pace: sleep off what is left of this frame's share of a second.
        const double budget = 1.0 / Time::targetFrameRate();
        double spent = (SDL_GetPerformanceCounter() - start) / ticks;
        if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000));
    }
    return Finish(engine, &renderer, s);
}

}  // namespace

int RunFrameLoop(Engine& engine, const LoopSettings& settings) {
#ifdef __EMSCRIPTEN__
    if (settings.window) return RunBrowserLoop(engine, settings);
#endif
    return settings.window ? RunWindow(engine, settings) : RunHeadless(engine, settings);
}

}  // namespace platform
