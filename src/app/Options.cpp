#include "app/Options.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/Numbers.h"

namespace app {

bool PrepareDataDir(const std::string& dir, std::string& problem) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path path(dir);
    if (fs::exists(path, ec) && !fs::is_directory(path, ec)) {
        problem = "'" + dir + "' is not a folder";
        return false;
    }
    if (!fs::is_directory(path, ec) && !fs::create_directories(path, ec) && ec) {
        problem = "'" + dir + "' cannot be created: " + ec.message();
        return false;
    }
    // Permissions alone do not tell (read-only mounts, root): write a file and take it away.
    fs::path probe = path / (".write-test-" + std::to_string(::getpid()));
    std::FILE* f = std::fopen(probe.c_str(), "wb");
    bool ok = f && std::fputc('x', f) != EOF;
    if (f) ok = std::fclose(f) == 0 && ok;
    fs::remove(probe, ec);
    if (!ok) {
        problem = "'" + dir + "' cannot be written";
        return false;
    }
    return true;
}

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    auto number = [](const char* b, const char* e, int& out) {
        auto [p, ec] = std::from_chars(b, e, out);
        return ec == std::errc() && p == e && out >= 64 && out <= 8192;
    };
    int w = 0, h = 0;
    const char* s = text.data();
    if (!number(s, s + x, w) || !number(s + x + 1, s + text.size(), h)) return false;
    width = w;
    height = h;
    return true;
}

bool ParseStick(const std::string& text, float& x, float& y) {
    auto comma = text.find(',');
    if (comma == std::string::npos) return false;
    auto number = [](const char* b, const char* e, float& out) {
        return platform::ParseFloat(std::string_view(b, static_cast<size_t>(e - b)), out) &&
               out >= -1 && out <= 1;
    };
    float a = 0, b = 0;
    const char* s = text.data();
    if (!number(s, s + comma, a) || !number(s + comma + 1, s + text.size(), b)) return false;
    x = a;
    y = b;
    return true;
}

}  // namespace app
