// Colours written as hex text in content files.
#include <gtest/gtest.h>

#include "platform/Color.h"

using platform::Color;

TEST(Color, FromHexString) {
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    const Case cases[] = {
        {"#FF0000", Color{1, 0, 0, 1}},
        {"00ff0080", Color{0, 1, 0, 128 / 255.f}},
        {"#0B0F1AF2", Color::Hex(0x0B0F1AF2, true)},
        {"#FFF", std::nullopt},
        {"#GG0000", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Color::FromHexString(c.text), c.expected) << c.text;
}
