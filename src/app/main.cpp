// mazerace: the game window, or a headless run for tools, tests and CI.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "app/Autopilot.h"
#include "app/CommandLineChecks.h"
#include "app/DemoRound.h"
#include "app/DumpMaze.h"
#include "app/KillPlayer.h"
#include "app/Options.h"
#include "app/RoundDump.h"
#include "app/RoundRecorder.h"
#include "app/Showcase.h"
#include "app/Simulate.h"
#include "app/UiScript.h"
#include "content/RoundSetup.h"
#include "content/Scenes.h"
#include "content/SoundContent.h"
#include "platform/AppMain.h"
#include "platform/Platform.h"
#include "platform/app/FrameLoop.h"
#include "platform/audio/Audio.h"
#include "platform/haptics/Haptics.h"
#include "platform/storage/DataFolder.h"
#include "platform/tools/EventLog.h"
#include "profile/Settings.h"

namespace {

int Run(const app::Options& opt) {
    platform::LoopSettings loop;
    loop.window = !opt.headless;
    // With no display and nothing else asked for, a demo round the autopilot steers.
    bool demo = false;
    if (loop.window && !platform::DisplayAvailable()) {
        loop.window = false;
        demo = opt.frames < 0 && !opt.difficulty && !opt.showcase && opt.uiScript.empty();
        std::fprintf(stderr, demo ? "mazerace: no display found; playing a headless demo round\n"
                                  : "mazerace: no display found; running headless\n");
    }
    loop.width = opt.windowWidth;
    loop.height = opt.windowHeight;
    loop.frames = opt.frames;
    loop.screenshot = opt.screenshot;
    if (!opt.dumpRound.empty())
        loop.afterLastFrame = [path = opt.dumpRound] { app::WriteRoundDump(path); };

    auto& setup = game::TheRoundSetup();
    if (opt.difficulty || demo) {
        // A round at this difficulty; headless without --frames it plays one round and ends.
        setup.difficulty = opt.difficulty.value_or(setup.difficulty);
        setup.startRoundAtLaunch = true;
        setup.quitWhenMenuReturns = !loop.window;
        loop.untilQuit = true;
    }
    setup.character = opt.character;
    if (!opt.holdStick.empty()) {
        platform::Vec2 stick;
        app::ParseStick(opt.holdStick, stick.x, stick.y);
        setup.holdStick = stick;
    }
    if (opt.autopilot || demo) app::InstallAutopilot(loop, {.declineRevive = opt.declineRevive});
    if (opt.killPlayerAfter) app::InstallPlayerKill(loop, *opt.killPlayerAfter);
    auto pictureOk = std::make_shared<bool>(true);
    if (demo) app::InstallLastRoundPicture(loop, "last-round.png", pictureOk);
    auto recordOk = std::make_shared<bool>(true);
    std::function<void()> writeRecord;
    if (!opt.roundRecord.empty()) {
        writeRecord =
            app::InstallRoundRecorder(loop, opt.roundRecord, opt.seed.value_or(0), recordOk);
        // Room for the menus and the level's loading around a round cut off as hung.
        loop.maxFrames = app::kHangFrames + 30 * 60 * 2;
    }
    if (std::string error; !app::InstallUiTools(opt.uiScript, opt.dumpUi, loop, error)) {
        std::fprintf(stderr, "mazerace: %s\n", error.c_str());
        return 2;
    }
    if (!opt.eventLog.empty() && !platform::EventLog::Open(opt.eventLog)) {
        std::fprintf(stderr, "mazerace: cannot write the event log %s\n", opt.eventLog.c_str());
        return 2;
    }

    if (!opt.dataDir.empty()) platform::DataFolder::SetOverride(opt.dataDir);
    std::optional<app::DemoDataFolder> demoFolder;
    if (demo && opt.dataDir.empty() && !demoFolder.emplace().ok()) {
        std::fprintf(stderr, "mazerace: cannot make a data folder for the demo round\n");
        return 1;
    }
#ifdef __EMSCRIPTEN__
    // In a browser the frames run after main() has returned: the engine has to outlive it.
    platform::Engine& engine = *new platform::Engine;
#else
    platform::Engine engine;
#endif
    game::LoadSounds();
    platform::Audio::SetMuted(opt.mute);
    // Muted or headless, nobody listens: SDL's dummy driver, so no sound card is looked for.
    platform::Audio::Open(!loop.window || opt.mute);
    game::LoadSettings();
    if (loop.window) platform::Haptics::Open();
    if (opt.seed) platform::Random::InitState(*opt.seed);
    if (opt.showcase) {
        app::BuildShowcase();
    } else {
        game::RegisterScenes();
        platform::SceneManager::LoadSceneImmediately(0);
    }
    int code = platform::RunFrameLoop(engine, loop);
    if (code == 0 && !*pictureOk) code = 1;
    if (writeRecord) writeRecord();  // after the quit calls: the save file holds the wallet
    if (code == 0 && !*recordOk) code = 1;
#ifndef __EMSCRIPTEN__
    platform::Haptics::Close();
    platform::Audio::Close();  // in a browser the loop has only begun: the sound plays on
#endif
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Maze Race: race bots through a fresh maze to the exit in its centre."};
    app::Options opt;
    std::string window;
    cli.add_flag("--headless", opt.headless, "Run without a window");
    cli.add_option("--frames", opt.frames, "Run this many frames, then quit")->check(app::Count());
    cli.add_option("--seed", opt.seed, "Seed of the shared random generator")->check(app::Seed());
    cli.add_option("--data-dir", opt.dataDir, "Folder of the save file")->check(app::NotEmpty());
    cli.add_option("--window", window, "Window size in pixels, WxH (default 540x960)")
        ->check(app::NotEmpty());
    cli.add_option("--screenshot", opt.screenshot, "Write the last frame to this PNG file")
        ->check(app::NotEmpty());
    cli.add_flag("--showcase", opt.showcase)->group("");  // hidden: the renderer's test card
    auto* difficulty = cli.add_option("--difficulty", opt.difficulty,
                                      "Difficulty of the level: its maze is 4 D + 8 cells square")
                           ->check(CLI::Range(0, app::kMaxDifficulty));
    auto* dump = cli.add_option("--dump-maze", opt.dumpMaze,
                                "Build one maze, write it to this JSON file and exit")
                     ->check(app::NotEmpty());
    auto* rows = cli.add_option("--maze-rows", opt.mazeRows,
                                "With --dump-maze: rows to ask the maze generator for")
                     ->check(CLI::Range(-app::kMaxMazeSide, app::kMaxMazeSide));
    auto* columns = cli.add_option("--maze-columns", opt.mazeColumns,
                                   "With --dump-maze: columns to ask the maze generator for")
                        ->check(CLI::Range(-app::kMaxMazeSide, app::kMaxMazeSide));
    cli.add_option("--dump-round", opt.dumpRound,
                   "Write the live round to this JSON file after the last frame");
    cli.add_option("--event-log", opt.eventLog, "Log the round's events to this JSON-lines file");
    cli.add_flag("--mute", opt.mute, "No sound");
    cli.add_option("--character", opt.character, "Play this character for this run (not saved)")
        ->check(app::Count());
    auto* stick = cli.add_option("--hold-stick", opt.holdStick,
                                 "Hold the joystick at X,Y (each -1..1) from the spawn on");
    cli.add_option("--ui-script", opt.uiScript,
                   "Play timed interface actions from this file (click, drag, key, pause, "
                   "resume, screenshot, quit)");
    cli.add_option("--dump-ui", opt.dumpUi,
                   "Write the controls on screen to this JSON file after the last frame");
    cli.add_flag("--autopilot", opt.autopilot,
                 "The player's character plays itself through the joystick and buttons");
    cli.add_flag("--decline-revive", opt.declineRevive,
                 "With --autopilot: turn the revive offer down");
    auto* simulate = cli.add_flag("--simulate", opt.simulate,
                                  "Play whole rounds back to back with the autopilot (headless); "
                                  "round i plays --seed + i");
    cli.add_option("--rounds", opt.rounds, "With --simulate: how many rounds (default 1)")
        ->check(CLI::Range(1, 1000000))
        ->needs(simulate);
    cli.add_option("--jobs", opt.jobs, "With --simulate: rounds played at once (default 1)")
        ->check(CLI::Range(1, 256))
        ->needs(simulate);
    cli.add_flag("--json", opt.json, "With --simulate: one JSON object a line")->needs(simulate);
    cli.add_option("--round-record", opt.roundRecord)->group("");  // hidden: one simulated round
    // Hidden, for tests: the player dies this many game seconds after spawning (app/KillPlayer.h).
    cli.add_option("--kill-player-after", opt.killPlayerAfter)
        ->check(CLI::NonNegativeNumber)
        ->group("");
    simulate->excludes(dump)->excludes(stick);
    rows->needs(dump)->needs(columns)->excludes(difficulty);
    columns->needs(dump)->needs(rows)->excludes(difficulty);
    try {
        cli.parse(argc, argv);
        if (!window.empty() && !app::ParseWindowSize(window, opt.windowWidth, opt.windowHeight))
            throw CLI::ValidationError("--window",
                                       "'" + window + "' is not WxH with sides 64..8192");
        float x = 0, y = 0;
        if (*stick && !app::ParseStick(opt.holdStick, x, y))
            throw CLI::ValidationError("--hold-stick",
                                       "'" + opt.holdStick + "' is not X,Y with each in -1..1");
        std::string problem;
        if (!opt.dataDir.empty() && !app::PrepareDataDir(opt.dataDir, problem))
            throw CLI::ValidationError("--data-dir", problem);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "mazerace: %s (see --help)\n", e.what());
        return 2;
    }
    if (!opt.dumpMaze.empty()) return app::RunDumpMaze(opt);
    if (opt.simulate) {
        app::SimulateOptions simulate;
        simulate.rounds = opt.rounds;
        simulate.seed = opt.seed.value_or(1);
        simulate.difficulty = opt.difficulty.value_or(1);
        simulate.character = opt.character;
        simulate.json = opt.json;
        simulate.jobs = opt.jobs;
        simulate.declineRevive = opt.declineRevive;
        simulate.dataDir = opt.dataDir;
        return app::RunSimulation(simulate);
    }
    return Run(opt);
}
