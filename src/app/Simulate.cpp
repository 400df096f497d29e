#include "app/Simulate.h"

#ifdef __EMSCRIPTEN__
#include <cstdio>

namespace app {
// A page runs one program: there are no processes to play rounds in.
int RunSimulation(const SimulateOptions&) {
    std::fprintf(stderr, "mazerace: --simulate is not available in a browser\n");
    return 2;
}
}  // namespace app
#else

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

#include "app/RoundRecord.h"
#include "platform/storage/SafeFile.h"
#include "profile/PlayerData.h"
#include "profile/SaveSystem.h"

extern char** environ;

namespace app {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path ThisProgram() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}

std::optional<fs::path> MakeTempDir(const char* prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return std::nullopt;
    return fs::path(pattern);
}

std::string LimitText(std::chrono::milliseconds limit) {
    const auto ms = limit.count();
    if (ms % 60000 == 0) return std::to_string(ms / 60000) + " minutes";
    return std::to_string(ms) + " ms";
}

/// The last non-empty line a round's program wrote to stderr, to say why it failed.
std::string LastLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

struct Running {
    int round = 0;
    Clock::time_point started;
    bool killed = false;
};

class Simulation {
public:
    Simulation(const SimulateOptions& o, fs::path home, fs::path scratch)
        : o_(o),
          home_(std::move(home)),
          scratch_(std::move(scratch)),
          self_(o.roundProgram.empty() ? ThisProgram() : fs::path(o.roundProgram)) {}

    int Run();

private:
    fs::path RoundDir(int i) const { return scratch_ / ("round-" + std::to_string(i)); }
    bool Launch(int i);
    RoundRecord Collect(int i, int status, bool killed);
    void Print(RoundRecord& r);
    bool SaveFinalWallet(int64_t wallet, std::string& problem);

    const SimulateOptions& o_;
    fs::path home_, scratch_, self_;
    std::map<pid_t, Running> running_;
    std::vector<std::optional<RoundRecord> > done_;
    std::vector<RoundRecord> printed_;
    std::optional<std::vector<uint8_t> > startProfile_;
    std::optional<std::vector<uint8_t> > lastProfile_;  // the latest round's save, in round order
    std::map<int, std::vector<uint8_t> > profiles_;     // rounds' saves not yet printed
    int64_t start_ = 0, wallet_ = 0;
    bool walletKnown_ = false;
    int failures_ = 0;
};

bool Simulation::Launch(int i) {
    const fs::path dir = RoundDir(i);
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Every round starts from the same profile, whatever ran before it in this process or
    // another: that is what keeps the results the same for any --jobs.
    if (startProfile_ &&
        !platform::SafeFile::WriteAtomically(dir / game::SaveSystem::kFileName, *startProfile_))
        return false;
    std::vector<std::string> args = {
        self_.string(),   "--headless",
        "--mute",         "--autopilot",
        "--difficulty",   std::to_string(o_.difficulty),
        "--seed",         std::to_string(o_.seed + static_cast<uint64_t>(i)),
        "--data-dir",     dir.string(),
        "--round-record", (dir / "record.json").string()};
    if (o_.character) {
        args.push_back("--character");
        args.push_back(std::to_string(*o_.character));
    }
    if (o_.declineRevive) args.push_back("--decline-revive");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string log = (dir / "stderr.txt").string();
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (error != 0) return false;
    running_[pid] = {i, Clock::now(), false};
    return true;
}

RoundRecord Simulation::Collect(int i, int status, bool killed) {
    const fs::path dir = RoundDir(i);
    RoundRecord r;
    r.round = i;
    r.seed = o_.seed + static_cast<uint64_t>(i);
    r.difficulty = o_.difficulty;
    std::ifstream in(dir / "record.json");
    std::string text;
    std::getline(in, text);
    const Json j = Json::parse(text, nullptr, false);
    const bool read = !j.is_discarded() && FromJson(j, r);
    // What this side asked for, whatever the record says: the report must name the seed that
    // replays the round.
    r.round = i;
    r.seed = o_.seed + static_cast<uint64_t>(i);
    r.difficulty = o_.difficulty;
    const std::string why = LastLine(dir / "stderr.txt");
    if (killed) {
        r.error = "hang: the round's program ran over " + LimitText(o_.realTimeLimit) +
                  " of real time and was stopped";
    } else if (WIFSIGNALED(status)) {
        r.error = std::string("crash: ") + strsignal(WTERMSIG(status)) +
                  (why.empty() ? "" : " (" + why + ")");
    } else if (!read) {
        r.error = "the round wrote no record (exit code " +
                  std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ": " + why + ")";
    } else if (r.error.empty() && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) {
        r.error = "exit code " + std::to_string(WEXITSTATUS(status)) + ": " + why;
    }
    if (r.error.empty()) {
        std::string problems;
        for (const std::string& p : EconomyProblems(r))
            problems += (problems.empty() ? "" : "; ") + p;
        if (!problems.empty()) r.error = "economy: " + problems;
    }
    if (r.error.empty()) {
        auto saved = platform::SafeFile::Read(dir / game::SaveSystem::kFileName,
                                              game::SaveSystem::kMaxFileBytes);
        if (saved)
            profiles_[i] = std::move(*saved);
        else
            r.error = "the round left no save file";
    }
    std::error_code ec;
    if (r.error.empty()) fs::remove_all(dir, ec);  // a failed round's folder is kept to look at
    return r;
}

void Simulation::Print(RoundRecord& r) {
    if (r.error.empty()) {
        if (!walletKnown_) {
            start_ = wallet_ = r.walletBefore;
            walletKnown_ = true;
        }
        // Every round starts from the same profile: one that saw another wallet has read
        // something another round left behind, and its results would hang on the job split.
        if (r.walletBefore != start_)
            r.error = "the round started with " + std::to_string(r.walletBefore) +
                      " in the wallet, not " + std::to_string(start_);
    }
    if (r.error.empty()) {
        std::vector<RoundRecord> one{r};
        wallet_ = ChainWallets(one, wallet_);
        r = one[0];
    } else {
        ++failures_;
        r.walletBefore = r.walletAfter = wallet_;
        std::fprintf(stderr,
                     "mazerace: round %d (seed %llu) failed: %s; replay it with --rounds 1 "
                     "--seed %llu\n",
                     r.round, static_cast<unsigned long long>(r.seed), r.error.c_str(),
                     static_cast<unsigned long long>(r.seed));
        if (fs::exists(RoundDir(r.round)))
            std::fprintf(stderr, "mazerace: its data folder and log are kept in %s\n",
                         RoundDir(r.round).c_str());
    }
    if (o_.json)
        std::printf("%s\n", ToJson(r).dump().c_str());
    else
        std::printf("%s\n", RoundLine(r).c_str());
    std::fflush(stdout);
    printed_.push_back(r);
}

bool Simulation::SaveFinalWallet(int64_t wallet, std::string& problem) {
    // The profile as the last round left it, with the wallet the rounds carried.
    const fs::path file = home_ / game::SaveSystem::kFileName;
    if (!lastProfile_) {
        problem = "no round saved a profile";
        return false;
    }
    auto profile = game::DecodePlayerData(*lastProfile_);
    if (!profile) {
        problem = "the profile cannot be read";
        return false;
    }
    profile->Money = static_cast<uint32_t>(wallet);
    if (!platform::SafeFile::WriteAtomically(file, game::EncodePlayerData(*profile))) {
        problem = "cannot write " + file.string();
        return false;
    }
    auto back = platform::SafeFile::Read(file, game::SaveSystem::kMaxFileBytes);
    auto saved = back ? game::DecodePlayerData(*back) : std::nullopt;
    if (!saved || saved->Money != profile->Money) {
        problem = "the save file does not hold the final wallet";
        return false;
    }
    return true;
}

int Simulation::Run() {
    const fs::path start = home_ / game::SaveSystem::kFileName;
    if (fs::exists(start)) {
        startProfile_ = platform::SafeFile::Read(start, game::SaveSystem::kMaxFileBytes);
        if (!startProfile_ || !game::DecodePlayerData(*startProfile_)) {
            std::fprintf(stderr, "mazerace: cannot read the profile %s\n", start.c_str());
            return 1;
        }
    }
    done_.assign(static_cast<size_t>(o_.rounds), std::nullopt);
    int next = 0;
    size_t toPrint = 0;
    const int jobs = std::max(1, o_.jobs);
    while (toPrint < done_.size()) {
        while (next < o_.rounds && static_cast<int>(running_.size()) < jobs) {
            if (!Launch(next)) {
                RoundRecord r;
                r.round = next;
                r.seed = o_.seed + static_cast<uint64_t>(next);
                r.difficulty = o_.difficulty;
                r.error = "the round's program could not be started";
                done_[static_cast<size_t>(next)] = r;
            }
            ++next;
        }
        int status = 0;
        const pid_t pid = running_.empty() ? 0 : waitpid(-1, &status, WNOHANG);
        if (pid > 0 && running_.count(pid)) {
            const Running run = running_[pid];
            running_.erase(pid);
            done_[static_cast<size_t>(run.round)] = Collect(run.round, status, run.killed);
        } else if (!running_.empty()) {
            for (auto& [id, run] : running_)
                if (!run.killed && Clock::now() - run.started > o_.realTimeLimit) {
                    kill(id, SIGKILL);
                    run.killed = true;
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        while (toPrint < done_.size() && done_[toPrint]) {
            Print(*done_[toPrint]);
            if (auto it = profiles_.find(static_cast<int>(toPrint)); it != profiles_.end()) {
                if (printed_.back().error.empty()) lastProfile_ = std::move(it->second);
                profiles_.erase(it);
            }
            ++toPrint;
        }
    }
    int64_t end = walletKnown_ ? wallet_ : 0;
    if (std::string problem; lastProfile_ && !SaveFinalWallet(end, problem)) {
        std::fprintf(stderr, "mazerace: %s\n", problem.c_str());
        ++failures_;
    }
    const Json summary = Summary(printed_, walletKnown_ ? start_ : 0, end);
    if (o_.json)
        std::printf("%s\n", summary.dump().c_str());
    else
        std::printf("%s", SummaryText(summary).c_str());
    std::fflush(stdout);
    return failures_ == 0 ? 0 : 1;
}

}  // namespace

int RunSimulation(const SimulateOptions& options) {
    if (options.roundProgram.empty() && ThisProgram().empty()) {
        std::fprintf(stderr, "mazerace: cannot find this program to run the rounds\n");
        return 1;
    }
    std::optional<fs::path> temporaryHome;
    if (options.dataDir.empty()) {
        temporaryHome = MakeTempDir("mazerace-simulate");
        if (!temporaryHome) {
            std::fprintf(stderr, "mazerace: cannot make a temporary data folder\n");
            return 1;
        }
    }
    auto scratch = MakeTempDir("mazerace-rounds");
    if (!scratch) {
        std::fprintf(stderr, "mazerace: cannot make a folder for the rounds\n");
        return 1;
    }
    Simulation run(options, temporaryHome ? *temporaryHome : fs::path(options.dataDir), *scratch);
    const int code = run.Run();
    std::error_code ec;
    if (temporaryHome) fs::remove_all(*temporaryHome, ec);
    // Failed rounds' folders stay for a look; the rest is gone already.
    if (fs::is_empty(*scratch, ec)) fs::remove(*scratch, ec);
    return code;
}

}  // namespace app
#endif
