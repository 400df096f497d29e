#pragma once
// The demo round a run with no display plays: one round the autopilot steers, and a picture
// of how it ended for whoever started the program to look at.
#include <filesystem>
#include <memory>
#include <string>

namespace platform {
struct LoopSettings;
}

namespace app {

/// Keeps a picture of the game scene (redrawn every five seconds of play, so that the last one
/// is within five seconds of the round's end) and writes it to `path` after the last frame.
/// `ok` turns false when the picture cannot be drawn or written (with a line on stderr).
void InstallLastRoundPicture(platform::LoopSettings& loop, const std::string& path,
                             std::shared_ptr<bool> ok);

/// A data folder of its own for the demo round, removed with what is in it when this goes:
/// the demo plays for whoever started the program and earns nothing into their wallet.
class DemoDataFolder {
public:
    /// Makes the folder and points the save file at it; `ok()` is false when it cannot.
    DemoDataFolder();
    ~DemoDataFolder();
    DemoDataFolder(const DemoDataFolder&) = delete;
    DemoDataFolder& operator=(const DemoDataFolder&) = delete;
    bool ok() const { return !path_.empty(); }

private:
    std::filesystem::path path_;
};

}  // namespace app
