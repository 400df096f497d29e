#pragma once
// Small vector maths for a 2D game on a 3D-shaped transform (z is always 0 in play).
#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    /// Unit vector along this one; the zero vector stays zero.
    Vec2 Normalized() const {
        float l = Length();
        return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
    }

    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    /// Unsigned angle in degrees between two directions, 0..180; 0 when either is zero.
    static float Angle(Vec2 from, Vec2 to) {
        float d = std::sqrt(from.SqrLength() * to.SqrLength());
        if (d < 1e-15f) return 0.f;
        float c = std::clamp(Dot(from, to) / d, -1.f, 1.f);
        return std::acos(c) * 180.f / std::numbers::pi_v<float>;
    }
    /// Angle in degrees from `from` to `to`, counter-clockwise positive, -180..180.
    static float SignedAngle(Vec2 from, Vec2 to) {
        float a = Angle(from, to);
        return (from.x * to.y - from.y * to.x) < 0 ? -a : a;
    }
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
        t = std::clamp(t, 0.f, 1.f);
        return a + (b - a) * t;
    }
    static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
        Vec2 d = target - current;
        float l = d.Length();
        if (l <= maxDelta || l == 0.f) return target;
        return current + d / l * maxDelta;
    }
    static constexpr Vec2 Up() { return {0, 1}; }
    static constexpr Vec2 Right() { return {1, 0}; }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: 2D points widen freely

    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};

namespace mathf {
inline constexpr float kDeg2Rad = std::numbers::pi_v<float> / 180.f;
inline constexpr float kRad2Deg = 180.f / std::numbers::pi_v<float>;

constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.f, 1.f);
}
constexpr float InverseLerp(float a, float b, float v) {
    return a == b ? 0.f : std::clamp((v - a) / (b - a), 0.f, 1.f);
}
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
/// A turn counter-clockwise by some degrees, its cosine and sine worked out once.
struct Turn {
    float c = 1, s = 0;
    Turn() = default;  // no turn
    explicit Turn(float degrees) {
        float r = degrees * kDeg2Rad;
        c = std::cos(r);
        s = std::sin(r);
    }
    Vec2 Apply(Vec2 v) const { return {v.x * c - v.y * s, v.x * s + v.y * c}; }
};
/// Rotates `v` counter-clockwise by `degrees`.
inline Vec2 Rotate(Vec2 v, float degrees) {
    return Turn(degrees).Apply(v);
}
/// Rotation about z that turns local up (0, 1) onto `d`: the game's facing rule.
inline float FacingAngle(Vec2 d) {
    float a = Vec2::Angle(Vec2::Up(), d);
    return d.x > 0 ? -a : a;
}
}  // namespace mathf

}  // namespace platform
