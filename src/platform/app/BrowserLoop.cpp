// The frame loop in a browser page: the page's animation frames call it, since a page that
// loops or sleeps never gets to draw. Built only into the browser build.
#ifdef __EMSCRIPTEN__
#include "platform/app/BrowserLoop.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/render/SdlRenderer.h"

namespace platform {
namespace {

struct FrameStats {
    long frames = 0;
    double stepSeconds = 0, maxStepSeconds = 0;  ///< time spent in Engine::Step
    double intervalSeconds = 0;                  ///< time between stepped frames
    long intervals = 0;
};

struct BrowserLoop {
    Engine* engine = nullptr;
    SdlRenderer* renderer = nullptr;
    LoopSettings settings;
    double ticks = 1;
    Uint64 last = 0;                 ///< counter at the last stepped frame; 0 after a pause
    Uint64 lastCall = 0;             ///< counter at the last animation frame
    double callInterval = 1 / 60.0;  ///< running mean time between animation frames
    int frame = 0;
    bool paused = false;
    bool inFrame = false;
    int pendingPause = -1;  ///< a pause change that arrived while a frame ran
    FrameStats stats;
};

BrowserLoop* theLoop = nullptr;

void SetPaused(BrowserLoop& loop, bool paused) {
    if (loop.inFrame) {
        loop.pendingPause = paused;
        return;
    }
    if (paused == loop.paused) return;
    loop.paused = paused;
    loop.engine->ApplicationPause(paused);
    if (!paused) loop.last = loop.lastCall = 0;  // the time away is not one long frame
}

/// SDL calls this as each event is queued, inside the browser's own event handler. The page
/// being hidden or closed is handled at once: a page may never get another frame after it.
int WatchPage(void* data, SDL_Event* e) {
    auto& loop = *static_cast<BrowserLoop*>(data);
    if (e->type == SDL_APP_TERMINATING) {
        SetPaused(loop, true);
    } else if (e->type == SDL_WINDOWEVENT) {
        if (e->window.event == SDL_WINDOWEVENT_HIDDEN) SetPaused(loop, true);
        if (e->window.event == SDL_WINDOWEVENT_SHOWN) SetPaused(loop, false);
    }
    return 0;
}

void End(BrowserLoop& loop) {
    emscripten_cancel_main_loop();
    SDL_DelEventWatch(WatchPage, &loop);
    if (loop.settings.afterLastFrame) loop.settings.afterLastFrame();
    loop.engine->ApplicationQuit();
    if (!loop.renderer->screenshotError().empty())
        Log::Error("screenshot failed: " + loop.renderer->screenshotError());
    Log::Info("the game ended; reload the page to play again");
}

void RunFrame(BrowserLoop& loop) {
    const LoopSettings& s = loop.settings;
    SdlRenderer::WindowEvents events = loop.renderer->PumpEvents();
    for (bool p : events.pauses) SetPaused(loop, p);
    // Escape and closing are the browser's business: a page never quits itself, only a run of
    // a set number of frames or a game that asks to end one.
    if (loop.engine->quitRequested() || (s.frames >= 0 && loop.frame >= s.frames)) {
        End(loop);
        return;
    }
    if (loop.paused) return;

    // Animation frames come at the display's rate; step at the game's own, as the window does:
    // on the animation frame nearest to when the next step is due.
    const Uint64 now = SDL_GetPerformanceCounter();
    if (loop.lastCall)
        loop.callInterval += 0.1 * ((now - loop.lastCall) / loop.ticks - loop.callInterval);
    loop.lastCall = now;
    const double budget = 1.0 / Time::targetFrameRate();
    const double since = loop.last ? (now - loop.last) / loop.ticks : budget;
    if (loop.last && since + loop.callInterval / 2 < budget) return;
    loop.last = now;

    if (s.beforeFrame) s.beforeFrame(loop.frame);
    if (!s.screenshot.empty() && loop.frame == (s.frames >= 0 ? s.frames : 1) - 1)
        loop.renderer->RequestScreenshot(s.screenshot);
    loop.inFrame = true;
    loop.engine->Step(loop.frame == 0 ? budget : since);
    loop.inFrame = false;
    const double spent = (SDL_GetPerformanceCounter() - now) / loop.ticks;

    FrameStats& st = loop.stats;
    if (st.frames > 0) {
        st.intervalSeconds += since;
        ++st.intervals;
    }
    ++st.frames;
    st.stepSeconds += spent;
    st.maxStepSeconds = std::max(st.maxStepSeconds, spent);
    if (loop.frame++ == 0) EM_ASM(if (Module.onFirstFrame) Module.onFirstFrame(););

    if (loop.pendingPause >= 0) {
        bool p = loop.pendingPause == 1;
        loop.pendingPause = -1;
        SetPaused(loop, p);
    }
}

void RunFrameCallback(void* data) {
    RunFrame(*static_cast<BrowserLoop*>(data));
}

}  // namespace

int RunBrowserLoop(Engine& engine, const LoopSettings& settings) {
    auto& renderer = engine.GetOrAddSubsystem<SdlRenderer>();
    SdlRenderer::WindowSettings ws;
    ws.title = settings.title;
    ws.width = settings.width;
    ws.height = settings.height;
    ws.resizable = true;  // the page's style sizes the canvas; the game follows it
    if (!renderer.OpenWindow(ws)) return 1;

    // main() returns once the loop is handed over; the loop's state outlives it.
    auto* loop = new BrowserLoop;
    loop->engine = &engine;
    loop->renderer = &renderer;
    loop->settings = settings;
    loop->ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    theLoop = loop;
    SDL_AddEventWatch(WatchPage, loop);
    // 0: the browser's animation frame paces the calls.
    emscripten_set_main_loop_arg(RunFrameCallback, loop, 0, false);
    return 0;
}

}  // namespace platform

/// For the browser test and anyone measuring in the page's console: how the frames went so
/// far, as JSON (times in milliseconds). Reset by calling it with reset set.
extern "C" EMSCRIPTEN_KEEPALIVE const char* mazerace_frame_stats(int reset) {
    static std::string json;
    if (!platform::theLoop) return "{}";
    platform::FrameStats& st = platform::theLoop->stats;
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "{\"frames\":%ld,\"meanStepMs\":%.3f,\"maxStepMs\":%.3f,\"meanIntervalMs\":%.3f,"
                  "\"paused\":%s}",
                  st.frames, st.frames ? 1000 * st.stepSeconds / st.frames : 0.0,
                  1000 * st.maxStepSeconds,
                  st.intervals ? 1000 * st.intervalSeconds / st.intervals : 0.0,
                  platform::theLoop->paused ? "true" : "false");
    json = buf;
    if (reset) st = {};
    return json.c_str();
}

/// The page's own lifecycle events (pagehide, pageshow), which SDL does not watch: some phone
/// browsers close a tab without a visibility change or an unload warning.
extern "C" EMSCRIPTEN_KEEPALIVE void mazerace_page_hidden(int hidden) {
    if (platform::theLoop) platform::SetPaused(*platform::theLoop, hidden != 0);
}

#endif  // __EMSCRIPTEN__
