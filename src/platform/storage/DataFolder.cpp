#include "platform/storage/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/Log.h"

namespace platform {
namespace {

std::filesystem::path& OverrideDir() {
    static std::filesystem::path dir;
    return dir;
}

const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

std::filesystem::path HomeDir() {
    if (const char* home = Env("HOME")) return home;
    // A service or a stripped environment may lack HOME; the password database still knows.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

}  // namespace

void DataFolder::SetOverride(std::filesystem::path dir) { OverrideDir() = std::move(dir); }

const std::filesystem::path& DataFolder::Override() { return OverrideDir(); }

std::filesystem::path DataFolder::Resolve() {
    if (!OverrideDir().empty()) return OverrideDir();
    if (const char* dir = Env("MAZERACE_DATA_DIR")) return dir;
    // The XDG rules ignore relative values of XDG_DATA_HOME.
    if (const char* xdg = Env("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "mazerace";
    std::filesystem::path home = HomeDir();
    if (home.empty()) {
        Log::Warn("no home folder known: keeping the player's files in the working folder");
        std::error_code ec;
        return std::filesystem::current_path(ec) / "mazerace";
    }
    return home / ".local" / "share" / "mazerace";
}

std::filesystem::path DataFolder::Path() {
    std::filesystem::path dir = Resolve();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) Log::Error("cannot create the data folder " + dir.string() + ": " + ec.message());
    return dir;
}

}  // namespace platform
