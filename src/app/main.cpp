// mazerace: the game window, or a headless run for tools, tests and CI.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/DumpMaze.h"
#include "app/Options.h"
#include "content/Scenes.h"
#include "platform/Platform.h"
#include "platform/storage/DataFolder.h"

namespace {

int RunHeadless(const app::Options& opt) {
    if (!opt.dataDir.empty()) platform::DataFolder::SetOverride(opt.dataDir);
    platform::Engine engine;
    if (opt.seed) platform::Random::InitState(*opt.seed);
    game::RegisterScenes();
    platform::SceneManager::LoadSceneImmediately(0);
    const double dt = 1.0 / platform::Time::targetFrameRate();
    engine.StepFrames(opt.frames >= 0 ? opt.frames : 1, dt);
    engine.ApplicationQuit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Maze Race: race bots through a fresh maze to the exit in its centre."};
    app::Options opt;
    cli.add_flag("--headless", opt.headless, "Run without a window");
    cli.add_option("--frames", opt.frames, "Run this many frames, then quit")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", opt.seed, "Seed of the shared random generator");
    cli.add_option("--data-dir", opt.dataDir, "Folder of the save file");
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
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "mazerace: %s (see --help)\n", e.what());
        return 2;
    }
    if (!opt.dumpMaze.empty()) return app::RunDumpMaze(opt);
    return RunHeadless(opt);
}
