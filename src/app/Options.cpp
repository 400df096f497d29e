#include "app/Options.h"

#include <charconv>

#include "platform/Numbers.h"

namespace app {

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
