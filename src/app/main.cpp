// mazerace: the game window, or a headless run for tools, tests and CI.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/DumpMaze.h"
#include "app/Options.h"
#include "app/Showcase.h"
#include "content/Scenes.h"
#include "platform/AppMain.h"
#include "platform/Platform.h"
#include "platform/app/FrameLoop.h"
#include "platform/storage/DataFolder.h"

namespace {

int Run(const app::Options& opt) {
    platform::LoopSettings loop;
    loop.window = !opt.headless;
    if (loop.window && !platform::DisplayAvailable()) {
        std::fprintf(stderr, "mazerace: no display found; running headless\n");
        loop.window = false;
    }
    loop.width = opt.windowWidth;
    loop.height = opt.windowHeight;
    loop.frames = opt.frames;
    loop.screenshot = opt.screenshot;

    if (!opt.dataDir.empty()) platform::DataFolder::SetOverride(opt.dataDir);
    platform::Engine engine;
    if (opt.seed) platform::Random::InitState(*opt.seed);
    if (opt.showcase) {
        app::BuildShowcase();
    } else {
        game::RegisterScenes();
        platform::SceneManager::LoadSceneImmediately(0);
    }
    return platform::RunFrameLoop(engine, loop);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Maze Race: race bots through a fresh maze to the exit in its centre."};
    app::Options opt;
    std::string window;
    cli.add_flag("--headless", opt.headless, "Run without a window");
    cli.add_option("--frames", opt.frames, "Run this many frames, then quit")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", opt.seed, "Seed of the shared random generator");
    cli.add_option("--data-dir", opt.dataDir, "Folder of the save file");
    cli.add_option("--window", window, "Window size in pixels, WxH (default 540x960)");
    cli.add_option("--screenshot", opt.screenshot, "Write the last frame to this PNG file");
    cli.add_flag("--showcase", opt.showcase)->group("");  // hidden: the renderer's test card
    auto* difficulty = cli.add_option("--difficulty", opt.difficulty,
                                      "Difficulty of the level: its maze is 4 D + 8 cells square")
                           ->check(CLI::Range(0, app::kMaxDifficulty));
    auto* dump = cli.add_option("--dump-maze", opt.dumpMaze,
                                "Build one maze, write it to this JSON file and exit");
    auto* rows = cli.add_option("--maze-rows", opt.mazeRows,
                                "With --dump-maze: rows to ask the maze generator for")
                     ->check(CLI::Range(-app::kMaxMazeSide, app::kMaxMazeSide));
    auto* columns = cli.add_option("--maze-columns", opt.mazeColumns,
                                   "With --dump-maze: columns to ask the maze generator for")
                        ->check(CLI::Range(-app::kMaxMazeSide, app::kMaxMazeSide));
    rows->needs(dump)->needs(columns)->excludes(difficulty);
    columns->needs(dump)->needs(rows)->excludes(difficulty);
    try {
        cli.parse(argc, argv);
        if (!window.empty() && !app::ParseWindowSize(window, opt.windowWidth, opt.windowHeight))
            throw CLI::ValidationError("--window",
                                       "'" + window + "' is not WxH with sides 64..8192");
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "mazerace: %s (see --help)\n", e.what());
        return 2;
    }
    if (!opt.dumpMaze.empty()) return app::RunDumpMaze(opt);
    return Run(opt);
}
