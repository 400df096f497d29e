// The --window size argument.
#include <gtest/gtest.h>

#include "app/Options.h"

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
            EXPECT_EQ(w, 0) << c.text;  // left alone
        }
    }
}
