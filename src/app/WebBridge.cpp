// What the browser page (and the browser test) may ask the running game, as JSON text: the
// same snapshots `--dump-round` and `--dump-ui` write. Built only into the browser build.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "app/DumpUi.h"
#include "app/RoundDump.h"

/// The live round, as `--dump-round` would write it now. The text stays valid until the next
/// call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* mazerace_dump_round() {
    static std::string text;
    text = app::DumpRound().dump();
    return text.c_str();
}

/// The interface on screen, as `--dump-ui` would write it now. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* mazerace_dump_ui() {
    static std::string text;
    text = app::DumpUi().dump();
    return text.c_str();
}

#endif  // __EMSCRIPTEN__
