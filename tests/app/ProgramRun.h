#pragma once
// The game's own program run whole, as a player or a tool would start it, for the tests that
// check what it writes and how it exits.
#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

/// `text` as one word for the shell, whatever it holds.
inline std::string ShellWord(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// One JSON value a line (an event log, `--simulate --json`); a line that is not JSON fails
/// the test that reads it.
inline std::vector<nlohmann::json> ParseJsonLines(const std::string& text) {
    std::vector<nlohmann::json> out;
    size_t from = 0;
    for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
        if (end > from) out.push_back(nlohmann::json::parse(text.substr(from, end - from)));
    return out;
}

inline std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& file) {
    return ParseJsonLines(ReadText(file));
}

struct ProgramRun {
    int code = -1;  ///< its exit status; -1 when a signal ended it
    std::string out;
    std::string err;
};

/// Runs the program with `args` (shell words as they stand) inside `dir`, with no display in
/// its environment, and reads back what it printed (its stdout.txt and stderr.txt land in
/// `dir`). `env` adds words for env(1) ("-u NAME", "NAME=value"); `launcher` goes before the
/// program (a wrapper that brings its own display).
inline ProgramRun RunProgram(const std::string& args, const std::filesystem::path& dir,
                             const std::string& env = "", const std::string& launcher = "") {
    const std::filesystem::path out = dir / "stdout.txt", err = dir / "stderr.txt";
    const std::string cmd = "cd " + ShellWord(dir.string()) +
                            " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + env +
                            " " + launcher + " " + ShellWord(MAZERACE_BINARY) + " " + args + " >" +
                            ShellWord(out.string()) + " 2>" + ShellWord(err.string());
    const int status = std::system(cmd.c_str());
    ProgramRun run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadText(out);
    run.err = ReadText(err);
    return run;
}

}  // namespace testing_support
