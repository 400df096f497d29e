#pragma once
#include "app/Options.h"

namespace app {

/// Largest difficulty and requested maze side the command line accepts (a maze's objects grow
/// with the square of its side).
inline constexpr int kMaxDifficulty = 30;
inline constexpr int kMaxMazeSide = 128;

/// Builds one maze headless and writes it to `opt.dumpMaze` at the end of the frame in which
/// every cell has settled. Returns the exit code: 0, or 1 with a one-line message on stderr.
int RunDumpMaze(const Options& opt);

}  // namespace app
