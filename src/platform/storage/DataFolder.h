#pragma once
// The per-user folder that holds the player's files (the save file).
#include <filesystem>

namespace platform {

class DataFolder {
public:
    /// The folder given on the command line (`--data-dir`); wins over the environment.
    /// An empty path clears it. Process-wide: the folder outlives any one engine.
    static void SetOverride(std::filesystem::path dir);
    static const std::filesystem::path& Override();

    /// The folder to use, created when missing: the override, else `$MAZERACE_DATA_DIR`, else
    /// `$XDG_DATA_HOME/mazerace` (an absolute XDG_DATA_HOME only), else
    /// `~/.local/share/mazerace`. A folder that cannot be created is logged; the path is
    /// returned anyway, so that writes into it fail and report.
    // NOTE: phones take the folder from SDL_GetPrefPath; this is the desktop rule.
    static std::filesystem::path Path();

    /// Path() without creating anything.
    static std::filesystem::path Resolve();
};

}  // namespace platform
