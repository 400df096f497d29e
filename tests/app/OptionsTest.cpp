// The --window size and --hold-stick arguments.
#include <gtest/gtest.h>

#include "app/Options.h"

// Runs a table of texts through ParseWindowSize and then ParseStick, checking both the verdict and
// the output variables. The accepted sizes include 64 and 8192, while 63 and 9000 are refused, as
// is text with a missing side, a third side or a sign.
TEST(Options, ParseWindowSize) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    };
    const Case cases[] = {
        {"540x960", true, 540, 960}, {"1080x1920", true, 1080, 1920}, {"64x8192", true, 64, 8192},
        {"63x960", false, 0, 0},  // too small to show anything
        {"540x9000", false, 0, 0},   {"540*960", false, 0, 0},        {"540x", false, 0, 0},
        {"x960", false, 0, 0},       {"540x960x2", false, 0, 0},      {"-540x960", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(app::ParseWindowSize(c.text, w, h), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(w, c.w) << c.text;
            EXPECT_EQ(h, c.h) << c.text;
        } else {
            // "540x" is the telling row: 540 reads well before the height turns out to be missing,
            // and w must still be 0.
            EXPECT_EQ(w, 0) << c.text;  // left alone
        }
    }
}

TEST(Options, ParseStick) {
    struct Case {
        const char* text;
        bool ok;
        float x, y;
    };
    const Case cases[] = {
        {"0,1", true, 0, 1},    {"-1,-1", true, -1, -1},  {"0.5,-0.25", true, 0.5f, -0.25f},
        {"1.5,0", false, 0, 0}, {"0,-1.01", false, 0, 0}, {"0", false, 0, 0},
        {"0,", false, 0, 0},    {",0", false, 0, 0},      {"0,1,0", false, 0, 0},
        {"0, 1", false, 0, 0},  {"+0,1", false, 0, 0},    {"nan,0", false, 0, 0},
    };
    for (const Case& c : cases) {
        // The starting 9 lies outside the -1 to 1 that the accepted rows span, so an output still
        // holding 9 was not written. Starting from 0 would hide a stray write in rows such as
        // "0,", whose first half is a valid 0.
        float x = 9, y = 9;
        EXPECT_EQ(app::ParseStick(c.text, x, y), c.ok) << c.text;
        EXPECT_EQ(x, c.ok ? c.x : 9) << c.text;  // left alone on failure
        EXPECT_EQ(y, c.ok ? c.y : 9) << c.text;
    }
}
