#pragma once
// A maze of static walls with coins, odd turned boxes and characters among them, and the
// nearest hit of a ray found by trying every collider in turn: what the ray queries must agree
// with.
#include <cmath>
#include <limits>
#include <vector>

#include "PhysicsScene.h"
#include "platform/physics/Collider2D.h"

namespace testing_support {

inline constexpr int kCoinsLayer = 11;

/// The unit direction `degrees` clockwise from +y.
inline platform::Vec2 Along(float degrees) {
    const float a = degrees * 0.017453292f;
    return {std::sin(a), std::cos(a)};
}

struct RayScene {
    std::vector<platform::Collider2D*> colliders;
    float side = 0;  // the maze spans (0, 0) to (side, side)

    /// `cells` x `cells` cells of 2 units, walls 0.2 thick and 2.2 long (they overlap at the
    /// corners, as the game's do), about half the inner ones standing.
    void BuildMaze(int cells) {
        side = 2.0f * cells;
        for (int i = 0; i <= cells; ++i)
            for (int j = 0; j < cells; ++j) {
                const bool outer = i == 0 || i == cells;
                if (outer || platform::Random::Range(0, 2) == 0)
                    Add(MakeWall({2.0f * j + 1, 2.0f * i}, {2.2f, 0.2f}));
                if (outer || platform::Random::Range(0, 2) == 0)
                    Add(MakeWall({2.0f * i, 2.0f * j + 1}, {0.2f, 2.2f}));
            }
    }
    /// Coins (static circles), a few turned boxes and characters (bodies) at random spots.
    void Scatter(int each) {
        for (int k = 0; k < each; ++k) {
            auto& coin = MakeObject("Coin", RandomPoint(), kCoinsLayer)
                             .AddComponent<platform::CircleCollider2D>();
            coin.SetRadius(0.17f);
            coin.SetTrigger(true);
            Add(coin);
            auto& turned = MakeWall(RandomPoint(), {0.9f, 0.3f}, "Turned");
            turned.transform().SetLocalEulerAngles({0, 0, platform::Random::Range(0.f, 90.f)});
            Add(turned);
            Add(*MakeCharacter("Bot", RandomPoint(), 0.25f).GetComponent<platform::Collider2D>());
        }
    }
    void Add(platform::Collider2D& c) { colliders.push_back(&c); }
    platform::Vec2 RandomPoint() const {
        return {platform::Random::Range(0.f, side), platform::Random::Range(0.f, side)};
    }

    struct Nearest {
        double distance = std::numeric_limits<double>::infinity();
        platform::Collider2D* collider = nullptr;
    };
    /// Where the ray enters `c`, or infinity; a collider holding the origin is not entered.
    static double Entry(const platform::Collider2D& c, platform::Vec2 origin, platform::Vec2 dir) {
        const platform::ColliderShape s = c.worldShape();
        const double inf = std::numeric_limits<double>::infinity();
        double ox = origin.x - s.center.x, oy = origin.y - s.center.y, dx = dir.x, dy = dir.y;
        if (s.kind == platform::ColliderShape::Kind::Circle) {
            const double b = ox * dx + oy * dy, cc = ox * ox + oy * oy - s.radius * s.radius;
            if (cc <= 0 || b > 0 || b * b - cc < 0) return inf;
            return -b - std::sqrt(b * b - cc);
        }
        const double a = -s.angle * 3.14159265358979323846 / 180;  // into the box's frame
        const double ca = std::cos(a), sa = std::sin(a);
        const double rx = ox * ca - oy * sa, ry = ox * sa + oy * ca;
        const double ux = dx * ca - dy * sa, uy = dx * sa + dy * ca;
        double lo = 0, hi = inf;
        const double p[2] = {rx, ry}, d[2] = {ux, uy}, h[2] = {s.halfSize.x, s.halfSize.y};
        for (int k = 0; k < 2; ++k) {
            if (d[k] == 0) {
                if (std::fabs(p[k]) > h[k]) return inf;
                continue;
            }
            double t0 = (-h[k] - p[k]) / d[k], t1 = (h[k] - p[k]) / d[k];
            if (t0 > t1) std::swap(t0, t1);
            lo = std::max(lo, t0);
            hi = std::min(hi, t1);
        }
        return lo > 0 && lo <= hi ? lo : inf;
    }
    /// The nearest collider on `mask` along the ray, by trying them all.
    Nearest Reference(platform::Vec2 origin, platform::Vec2 dir, float length,
                      uint32_t mask) const {
        const platform::Vec2 unit = dir * (1 / dir.Length());
        Nearest best;
        for (platform::Collider2D* c : colliders) {
            if (!c->isActiveAndEnabled() ||
                !platform::Physics2D::LayerInMask(mask, c->sceneObject().layer))
                continue;
            const double t = Entry(*c, origin, unit);
            if (t <= length && t < best.distance) best = {t, c};
        }
        return best;
    }
};

}  // namespace testing_support
