#pragma once
// The browser build's frame loop (see RunFrameLoop).
#include "platform/app/FrameLoop.h"

namespace platform {

/// Opens the game in the page's canvas and hands the frames to the browser's animation frame,
/// then returns 0 at once (1 when the canvas cannot be drawn in): the frames run after main()
/// has returned, so `engine` must outlive it. The page being hidden or closed makes the
/// application-pause call as it happens; the page coming back, the resume call.
int RunBrowserLoop(Engine& engine, const LoopSettings& settings);

}  // namespace platform
