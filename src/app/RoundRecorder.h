#pragma once
// The round's own side of `--simulate`: a run of the program that plays one round (the main
// menu, the game, the results, the main menu again) keeps its record from the event log's
// lines and the frames' times, and writes it as one JSON object when the run ends.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {
struct LoopSettings;
}

namespace app {

/// A round that has run this long in game time is taken as hung and ended.
inline constexpr int kHangFrames = 15 * 60 * 30;

/// Installs the recorder on the loop's hooks and the event log. Call what it returns once the
/// loop has run and the quit calls have saved the profile: it writes the record to `path`.
/// `ok` turns false when the round did not run to its end (a hang, an error logged, the
/// record not written).
std::function<void()> InstallRoundRecorder(platform::LoopSettings& loop, const std::string& path,
                                           uint64_t seed, std::shared_ptr<bool> ok);

}  // namespace app
