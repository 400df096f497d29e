// The procedural sprites: each pixel from signed distances (in picture units, -1..1, y up),
// with one pixel of anti-aliasing on every edge.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "platform/render/Sprites.h"

namespace platform::sprites {
namespace {

struct Px {
    float r = 0, g = 0, b = 0, a = 0;
};
using Shader = std::function<Px(float u, float v, float aa)>;

constexpr float kPi = std::numbers::pi_v<float>;

/// Coverage of a shape from its signed distance (negative inside).
float Cover(float d, float aa) {
    return std::clamp(0.5f - d / aa, 0.f, 1.f);
}
float Circle(float u, float v, float r) {
    return std::sqrt(u * u + v * v) - r;
}
float Box(float u, float v, float hx, float hy) {
    float dx = std::fabs(u) - hx, dy = std::fabs(v) - hy;
    float outside = std::hypot(std::max(dx, 0.f), std::max(dy, 0.f));
    return outside + std::min(std::max(dx, dy), 0.f);
}
float RoundBox(float u, float v, float hx, float hy, float r) {
    return Box(u, v, hx - r, hy - r) - r;
}
float Segment(float u, float v, float ax, float ay, float bx, float by) {
    float px = u - ax, py = v - ay, dx = bx - ax, dy = by - ay;
    float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.f, 1.f);
    return std::hypot(px - dx * t, py - dy * t);
}
/// Signed distance to a triangle (a, b, c).
float Triangle(float u, float v, std::array<float, 6> p) {
    float d = 1e9f;
    float s = 0;
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3;
        float ax = p[2 * i], ay = p[2 * i + 1], bx = p[2 * j], by = p[2 * j + 1];
        d = std::min(d, Segment(u, v, ax, ay, bx, by));
        float cross = (bx - ax) * (v - ay) - (by - ay) * (u - ax);
        s += cross > 0 ? 1 : -1;
    }
    return std::fabs(s) == 3 ? -d : d;
}

/// `top` over `under`, straight alpha.
Px Over(Px under, Px top) {
    float a = top.a + under.a * (1 - top.a);
    if (a <= 0) return {};
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}
Px Col(uint32_t rgb, float alpha = 1) {
    return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, alpha};
}
Px Fade(Px p, float coverage) {
    return {p.r, p.g, p.b, p.a * coverage};
}
/// A small deterministic hash for texture noise.
float Noise(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.f;
}

Px Character(float u, float v, float aa) {
    Px p = Fade(Col(0x8A8A8A), Cover(Circle(u, v, 0.95f), aa));  // rim
    float shade = 1 - 0.22f * std::clamp(-v, 0.f, 1.f);          // darker towards the back
    p = Over(p, Fade({shade, shade, shade, 1}, Cover(Circle(u, v, 0.85f), aa)));  // tinted body
    for (float side : {-1.f, 1.f}) {  // eyes to the front (+y), pupils looking ahead
        float ex = 0.33f * side, ey = 0.36f;
        p = Over(p, Fade(Col(0x15151C), Cover(Circle(u - ex, v - ey, 0.27f), aa)));
        p = Over(p, Fade(Col(0xFFFFFF), Cover(Circle(u - ex, v - ey, 0.21f), aa)));
        p = Over(p, Fade(Col(0x101018), Cover(Circle(u - ex, v - ey - 0.07f, 0.12f), aa)));
        p = Over(p, Fade(Col(0xFFFFFF), Cover(Circle(u - ex + 0.04f, v - ey - 0.11f, 0.035f), aa)));
    }
    return p;
}

Px Saw(float u, float v, float aa) {
    constexpr int kTeeth = 14;
    float r = std::sqrt(u * u + v * v);
    float a = std::atan2(v, u);
    float phase = std::fmod((a + kPi) / (2 * kPi) * kTeeth, 1.f);  // sawtooth around the rim
    float edge = 0.78f + 0.18f * phase;
    Px p = Fade(Col(0x7D848C), Cover(r - edge, aa * 1.5f));
    p = Over(p, Fade(Col(0xC9CFD6), Cover(Circle(u, v, 0.72f), aa)));
    p = Over(p, Fade(Col(0xE8ECF0), Cover(Circle(u + 0.2f, v - 0.2f, 0.3f), aa) * 0.35f));
    p = Over(p, Fade(Col(0x5A6068), Cover(Circle(u, v, 0.22f), aa)));
    p = Over(p, Fade(Col(0x2A2E33), Cover(Circle(u, v, 0.09f), aa)));
    return p;
}

Px Spike(float u, float v, float aa) {
    Px p = Fade(Col(0x4A4F57), Cover(Box(u + 0.9f, v, 0.1f, 0.98f), aa));  // mounting bar
    for (int i = 0; i < 3; ++i) {
        float cy = -0.66f + 0.66f * i;
        std::array<float, 6> tri{-0.82f, cy - 0.3f, -0.82f, cy + 0.3f, 0.96f, cy};
        float d = Triangle(u, v, tri);
        p = Over(p, Fade(Col(0x8C939C), Cover(d, aa)));
        p = Over(p, Fade(Col(0xD9DEE4), Cover(d + 0.05f, aa) * (v > cy ? 0.9f : 0.35f)));
    }
    return p;
}

Px Coin(float u, float v, float aa) {
    Px p = Fade(Col(0xB07A10), Cover(Circle(u, v, 0.92f), aa));
    p = Over(p, Fade(Col(0xF2C14E), Cover(Circle(u, v, 0.8f), aa)));
    p = Over(p, Fade(Col(0xD9A228), Cover(std::fabs(Circle(u, v, 0.56f)) - 0.05f, aa)));
    p = Over(p, Fade(Col(0xFFF1B8), Cover(Circle(u + 0.32f, v - 0.34f, 0.16f), aa) * 0.8f));
    return p;
}

Px Cross(float u, float v, float aa) {
    float d =
        std::min(Segment(u, v, -0.7f, -0.7f, 0.7f, 0.7f), Segment(u, v, -0.7f, 0.7f, 0.7f, -0.7f));
    Px p = Fade(Col(0x3A0A0A), Cover(d - 0.24f, aa));
    return Over(p, Fade(Col(0xE03030), Cover(d - 0.16f, aa)));
}

Px Arrow(float u, float v, float aa) {
    float shaft = Box(u, v + 0.3f, 0.16f, 0.58f);
    float head = Triangle(u, v, {-0.62f, 0.12f, 0.62f, 0.12f, 0.f, 0.92f});
    return Fade(Col(0xFFFFFF), Cover(std::min(shaft, head), aa));
}

Px Zone(float u, float v, float aa) {
    float inside = -Box(u, v, 1, 1);  // distance to the edge, inward
    Px p = Fade(Col(0xFF2A2A), 0.07f);
    p = Over(p, Fade(Col(0xFF3B3B), std::clamp(1 - inside / 0.05f, 0.f, 1.f) * 0.55f));
    return Over(p, Fade(Col(0xFF6060), Cover(inside - 0.012f, aa)));
}

Px Marking(float u, float v, float aa) {
    float stripe = std::fmod(u + v + 4, 0.5f);
    Px yellow = Col(0xF2C14E, 0.55f), dark = Col(0x1A1A1A, 0.55f);
    Px p = stripe < 0.25f ? yellow : dark;
    return Fade(p, Cover(Box(u, v, 0.96f, 0.96f), aa));
}

Px Floor(int x, int y, int n, float u, float v, float aa) {
    float n1 = Noise(x / 2, y / 2) * 0.05f;
    Px p = {0.20f + n1, 0.22f + n1, 0.27f + n1, 1};
    float edge = -Box(u, v, 1, 1);
    if (edge < 0.04f) p = {0.15f, 0.16f, 0.20f, 1};
    return p;
}

Px Wall(int x, int y, float u, float v, float aa) {
    float n1 = Noise(x, y) * 0.04f;
    Px p = {0.53f + n1, 0.55f + n1, 0.60f + n1, 1};
    float edge = -Box(u, v, 1, 1);
    if (edge < 0.1f) p = v > -u ? Px{0.70f, 0.72f, 0.77f, 1} : Px{0.36f, 0.37f, 0.42f, 1};
    return p;
}

Px Plate(float u, float v, float aa) {
    Px p = Fade(Col(0x3C4048), Cover(RoundBox(u, v, 0.92f, 0.92f, 0.2f), aa));
    p = Over(p, Fade(Col(0x8A929C), Cover(RoundBox(u, v, 0.72f, 0.72f, 0.14f), aa)));
    return Over(p, Fade(Col(0xA8B0BA), Cover(RoundBox(u, v - 0.08f, 0.6f, 0.5f, 0.1f), aa)));
}

Pixels Render(int n, const std::function<Px(int, int, float, float, float)>& shade) {
    Pixels out(n, n);
    float aa = 2.f / n;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float u = (x + 0.5f) / n * 2 - 1, v = 1 - (y + 0.5f) / n * 2;
            Px p = shade(x, y, u, v, aa);
            out.at(x, y) = Rgba8::From({p.r, p.g, p.b, p.a});
        }
    return out;
}
Pixels Simple(int n, const Shader& s) {
    return Render(n, [&](int, int, float u, float v, float aa) { return s(u, v, aa); });
}

constexpr std::array<std::string_view, 17> kNames{
    kSquare, kCircle, kRing,  kGlow, kFloor,   kWall,  kCharacter, kSaw,  kSpike,
    kCoin,   kCross,  kArrow, kZone, kMarking, kPlate, kButton,    kPanel};
}  // namespace

std::span<const std::string_view> Names() {
    return kNames;
}

Pixels Draw(std::string_view name) {
    const Px white = Col(0xFFFFFF);
    if (name == kSquare) return Pixels(16, 16, {255, 255, 255, 255});
    if (name == kCircle)
        return Simple(128, [&](float u, float v, float aa) {
            return Fade(white, Cover(Circle(u, v, 0.98f), aa));
        });
    if (name == kRing)
        return Simple(128, [&](float u, float v, float aa) {
            return Fade(white, Cover(std::fabs(Circle(u, v, 0.9f)) - 0.07f, aa));
        });
    if (name == kGlow)
        return Simple(64, [&](float u, float v, float) {
            float t = std::clamp(1 - std::sqrt(u * u + v * v), 0.f, 1.f);
            return Fade(white, t * t);
        });
    if (name == kFloor)
        return Render(
            64, [](int x, int y, float u, float v, float aa) { return Floor(x, y, 64, u, v, aa); });
    if (name == kWall)
        return Render(
            64, [](int x, int y, float u, float v, float aa) { return Wall(x, y, u, v, aa); });
    if (name == kCharacter) return Simple(128, Character);
    if (name == kSaw) return Simple(128, Saw);
    if (name == kSpike) return Simple(128, Spike);
    if (name == kCoin) return Simple(96, Coin);
    if (name == kCross) return Simple(96, Cross);
    if (name == kArrow) return Simple(96, Arrow);
    if (name == kZone) return Simple(256, Zone);
    if (name == kMarking) return Simple(64, Marking);
    if (name == kPlate) return Simple(96, Plate);
    if (name == kButton)
        return Simple(128, [&](float u, float v, float aa) {
            Px p = Fade(Col(0xB8B8B8), Cover(RoundBox(u, v + 0.04f, 0.98f, 0.94f, 0.4f), aa));
            return Over(p, Fade(white, Cover(RoundBox(u, v - 0.04f, 0.98f, 0.94f, 0.4f), aa)));
        });
    if (name == kPanel)
        return Simple(128, [&](float u, float v, float aa) {
            return Fade(white, Cover(RoundBox(u, v, 0.99f, 0.99f, 0.16f), aa));
        });
    return {};
}

}  // namespace platform::sprites
