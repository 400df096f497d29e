#pragma once
// The program's command line, parsed once in main().
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    int frames = -1;  ///< -1: run until quit (window) or one demo round (headless)
    std::optional<uint64_t> seed;
    std::string dataDir;
    int windowWidth = 540;  ///< window (or headless picture) size, portrait by default
    int windowHeight = 960;
    std::string screenshot;         ///< PNG of the last frame run
    bool showcase = false;          ///< hidden: a scene showing everything the renderer draws
    std::optional<int> difficulty;  ///< the level's difficulty; the maze side is 4 d + 8
    std::string dumpMaze;           ///< when set: build one maze, write it here as JSON, exit
    std::optional<int> mazeRows;    ///< with mazeColumns: a maze of exactly this requested size
    std::optional<int> mazeColumns;
    std::string dumpRound;         ///< the live round as JSON after the last frame
    std::string eventLog;          ///< one JSON object a line for every logged moment
    std::optional<int> character;  ///< play this character for this run, not saved
    std::string holdStick;         ///< "X,Y": the joystick held there from the spawn
    bool mute = false;             ///< no sound at all, whatever the settings say
    std::string uiScript;          ///< timed interface actions (app/UiScript.h)
    std::string dumpUi;            ///< the controls on screen as JSON after the last frame
    bool autopilot = false;        ///< the player's character plays itself
    bool declineRevive = false;    ///< with the autopilot: turn the revive offer down
    bool simulate = false;         ///< whole rounds back to back with the autopilot
    int rounds = 1;                ///< with simulate: how many
    int jobs = 1;                  ///< with simulate: rounds played at once
    bool json = false;             ///< with simulate: one JSON object a line
    std::string roundRecord;       ///< hidden: the one round's record, for the simulation
    /// Hidden, for tests: game seconds from the player's spawn to its death.
    std::optional<double> killPlayerAfter;
};

/// Whether the save file can live in `dir`: creates the folder when missing, then proves it
/// writable by making and removing a file in it. False with `problem` set (a few words) when
/// `dir` names a file, cannot be created or cannot be written.
bool PrepareDataDir(const std::string& dir, std::string& problem);

/// Reads "X,Y" (each -1..1) into x and y; false for anything else.
bool ParseStick(const std::string& text, float& x, float& y);

/// Reads "WxH" (for example "540x960") into width and height; false for anything else or a
/// side outside 64..8192.
bool ParseWindowSize(const std::string& text, int& width, int& height);

}  // namespace app
