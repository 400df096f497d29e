#pragma once
// `--simulate`: whole rounds back to back with the autopilot, as fast as the machine allows.
// Each round runs in a program of its own (this one, started again with --round-record) on a
// scratch copy of the profile, so a crash or a hang ends that round alone and is reported with
// its seed; `--jobs` runs that many at once. Rounds never read each other's results, so round i
// plays the same whatever the job split, and `--rounds 1 --seed S+i` replays it alone. The
// wallet is carried here instead: each round's gain, in round order, from the profile's wallet,
// and the final wallet is saved into the data folder at the end.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct SimulateOptions {
    int rounds = 1;
    uint64_t seed = 1;  ///< round i plays seed + i
    int difficulty = 1;
    std::optional<int> character;
    bool json = false;
    int jobs = 1;
    bool declineRevive = false;
    std::string dataDir;  ///< the profile to start from and save into; empty: a temporary one
    /// The program each round runs in (given the arguments this one would get); empty: this
    /// program. The tests' stand-ins crash, hang or lie here on purpose.
    std::string roundProgram;
    /// Real time a round's program may run before it counts as stuck inside a frame and is
    /// stopped (a round stuck in play ends itself after 15 minutes of game time).
    std::chrono::milliseconds realTimeLimit = std::chrono::minutes(10);
};

/// Plays the rounds, prints one line (or JSON object) per round in round order and a summary
/// on stdout. Returns 0 when every round ran to its end and kept the economy's rules, else 1
/// (each failure named with its round and seed on stderr).
int RunSimulation(const SimulateOptions& options);

}  // namespace app
