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
};

}  // namespace app
