// Numbers to and from text, as the options and the round dump read and write them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/Numbers.h"

using platform::ParseFloat;
using platform::ShortestText;

TEST(Numbers, ParseFloatTakesWholeDecimalsOnly) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    const Case cases[] = {
        {"0", true, 0.f},     {"-1", true, -1.f},      {"0.5", true, 0.5f},   {".5", true, 0.5f},
        {"5.", true, 5.f},    {"-0.25", true, -0.25f}, {"1e-3", true, 1e-3f}, {"2E+2", true, 200.f},
        {"1e-50", true, 0.f},  // underflow
        {"", false, 0},       {"-", false, 0},         {".", false, 0},       {"+1", false, 0},
        {" 1", false, 0},     {"1 ", false, 0},        {"1,5", false, 0},     {"1.2.3", false, 0},
        {"1e", false, 0},     {"1e+", false, 0},       {"0x10", false, 0},    {"inf", false, 0},
        {"nan", false, 0},    {"1e39", false, 0},  // beyond the float range
        {"--1", false, 0},
    };
    for (const Case& c : cases) {
        float out = 42.f;
        EXPECT_EQ(ParseFloat(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.value : 42.f) << c.text;  // untouched on failure
    }
}

TEST(Numbers, ShortestTextIsShortAndReadsBackExactly) {
    struct Case {
        float v;
        const char* text;
    };
    const Case cases[] = {
        {0.f, "0"},          {1.f, "1"},
        {0.1f, "0.1"},       {-2.5f, "-2.5"},
        {1e-7f, "1e-07"},    {16777216.f, "16777216"},
        {0.3f, "0.3"},       {1.f / 3, "0.33333334"},
        {NAN, "nan"},        {INFINITY, "inf"},
        {-INFINITY, "-inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortestText(c.v), c.text) << c.text;

    // Over a spread of bit patterns (tiny, huge, subnormal): the text reads back, through
    // ParseFloat too, as the very same float.
    uint32_t bits = 12345;
    for (int i = 0; i < 20000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        const std::string text = ShortestText(v);
        float back = 0;
        ASSERT_TRUE(ParseFloat(text, back)) << text;
        ASSERT_EQ(back, v) << text;
    }
}
