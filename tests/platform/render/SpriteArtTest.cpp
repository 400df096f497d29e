// The procedural sprites: every name draws, and the pictures face the way they claim.
#include <gtest/gtest.h>

#include "platform/render/Sprites.h"

using namespace platform;

namespace {
/// Mean of a channel over a region given in fractions of the picture (top-left origin).
double Mean(const Pixels& px, float x0, float y0, float x1, float y1, uint8_t Rgba8::*channel) {
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(y0 * px.height()); y < static_cast<int>(y1 * px.height()); ++y)
        for (int x = static_cast<int>(x0 * px.width()); x < static_cast<int>(x1 * px.width());
             ++x, ++n)
            sum += px.at(x, y).*channel;
    return sum / n;
}
}  // namespace

TEST(SpriteArt, EveryNameDrawsASquarePicture) {
    for (std::string_view name : sprites::Names()) {
        Pixels px = sprites::Draw(name);
        ASSERT_FALSE(px.empty()) << name;
        EXPECT_EQ(px.width(), px.height()) << name;
        EXPECT_GT(Mean(px, 0, 0, 1, 1, &Rgba8::a), 10) << name;  // something is there
    }
    EXPECT_TRUE(sprites::Draw("no such sprite").empty());
}

TEST(SpriteArt, CharacterEyesAreToTheFront) {
    Pixels px = sprites::Draw(sprites::kCharacter);
    // Dark pupils in the upper half (the front, +y), a plain body in the lower half.
    EXPECT_LT(Mean(px, 0.25f, 0.15f, 0.75f, 0.35f, &Rgba8::r),
              Mean(px, 0.25f, 0.65f, 0.75f, 0.85f, &Rgba8::r) - 40);
}

TEST(SpriteArt, SpikePointsAlongPlusX) {
    Pixels px = sprites::Draw(sprites::kSpike);
    // Wide at the left (the wall), thin at the tips on the right.
    EXPECT_GT(Mean(px, 0.1f, 0, 0.2f, 1, &Rgba8::a), 2 * Mean(px, 0.85f, 0, 0.95f, 1, &Rgba8::a));
}

TEST(SpriteArt, ArrowPointsUpAndZoneIsMostlyClearInside) {
    Pixels arrow = sprites::Draw(sprites::kArrow);
    // The head is wider than the shaft.
    EXPECT_GT(Mean(arrow, 0, 0.3f, 1, 0.4f, &Rgba8::a),
              1.5 * Mean(arrow, 0, 0.7f, 1, 0.8f, &Rgba8::a));
    Pixels zone = sprites::Draw(sprites::kZone);
    EXPECT_LT(Mean(zone, 0.3f, 0.3f, 0.7f, 0.7f, &Rgba8::a), 40);
    EXPECT_GT(Mean(zone, 0, 0, 1, 0.01f, &Rgba8::a), 150);
}
