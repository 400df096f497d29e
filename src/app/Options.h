#pragma once
// The program's command line, parsed once in main().
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    int frames = -1;  ///< -1: run until quit (window) or one demo round (headless)
    std::optional<uint64_t> seed;
    std::string dataDir;
    int windowWidth = 540;  ///< window (or headless picture) size, portrait by default
    int windowHeight = 960;
    std::string screenshot;  ///< PNG of the last frame run
    bool showcase = false;   ///< hidden: a scene showing everything the renderer draws
};

/// Reads "WxH" (for example "540x960") into width and height; false for anything else or a
/// side outside 64..8192.
bool ParseWindowSize(const std::string& text, int& width, int& height);

}  // namespace app
