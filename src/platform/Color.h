#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

/// Linear colour, components 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// 0xRRGGBB or 0xRRGGBBAA when `withAlpha`.
    static constexpr Color Hex(uint32_t v, bool withAlpha = false) {
        if (!withAlpha) v = (v << 8) | 0xFF;
        return {((v >> 24) & 0xFF) / 255.f, ((v >> 16) & 0xFF) / 255.f, ((v >> 8) & 0xFF) / 255.f,
                (v & 0xFF) / 255.f};
    }
    /// "#RRGGBB" or "#RRGGBBAA" (the '#' optional), as content files write colours; nothing
    /// for any other text.
    static constexpr std::optional<Color> FromHexString(std::string_view s) {
        if (!s.empty() && s[0] == '#') s.remove_prefix(1);
        if (s.size() != 6 && s.size() != 8) return std::nullopt;
        uint32_t v = 0;
        for (char c : s) {
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (d < 0) return std::nullopt;
            v = v << 4 | static_cast<uint32_t>(d);
        }
        return Hex(v, s.size() == 8);
    }
};

}  // namespace platform
