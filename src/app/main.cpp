// mazerace: the game window, or a headless run for tools, tests and CI.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/Platform.h"

namespace {

struct Options {
    bool headless = false;
    int frames = -1;
    std::optional<uint64_t> seed;
    std::string dataDir;
};

int RunHeadless(const Options& opt) {
    platform::Engine engine;
    if (opt.seed) platform::Random::InitState(*opt.seed);
    const double dt = 1.0 / platform::Time::targetFrameRate();
    int frames = opt.frames >= 0 ? opt.frames : 1;
    engine.StepFrames(frames, dt);
    engine.ApplicationQuit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Maze Race: race bots through a fresh maze to the exit in its centre."};
    Options opt;
    app.add_flag("--headless", opt.headless, "Run without a window");
    app.add_option("--frames", opt.frames, "Run this many frames, then quit")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", opt.seed, "Seed of the shared random generator");
    app.add_option("--data-dir", opt.dataDir, "Folder of the save file");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "mazerace: %s (see --help)\n", e.what());
        return 2;
    }
    return RunHeadless(opt);
}
