#pragma once
// The parts of a sprite-like renderer's shape (see RenderShape) as its fields: each reads like
// the value it holds and tells its renderer of every write, so that the visibility pass
// computes the renderer's bounds again then and never looks at a shape nobody wrote to.
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/Math.h"

namespace platform {

class Renderer;

namespace render_detail {
/// Tells `owner`'s place in the visibility pass that its shape was written.
void ShapeWritten(Renderer& owner);
}  // namespace render_detail

/// One part of a renderer's shape, kept in the renderer's slot of the shape table. Reading
/// costs what reading the value does; a write tells the renderer, whether or not the value
/// changed. Bound to its renderer for life: not copied, only assigned from.
template <class T>
class ShapeValue {
public:
    ShapeValue(T& value, Renderer& owner) : value_(value), owner_(owner) {}
    ShapeValue(const ShapeValue&) = delete;
    ShapeValue& operator=(const ShapeValue& other) { return *this = other.value(); }
    ShapeValue& operator=(const T& v) {  // also takes braces: `size = {2, 1}`
        value_ = v;
        Written();
        return *this;
    }
    template <class U>
        requires std::is_assignable_v<T&, U&&>
    ShapeValue& operator=(U&& v) {
        value_ = std::forward<U>(v);
        Written();
        return *this;
    }

    const T& value() const { return value_; }
    operator const T&() const { return value_; }

protected:
    void Written() { render_detail::ShapeWritten(owner_); }
    T& value_;
    Renderer& owner_;
};

/// A sprite's name: empty draws nothing.
class SpriteName : public ShapeValue<std::string> {
public:
    using ShapeValue::ShapeValue;
    using ShapeValue::operator=;
    SpriteName& operator=(const SpriteName& other) {
        ShapeValue::operator=(other.value());
        return *this;
    }

    bool empty() const { return value_.empty(); }
    size_t size() const { return value_.size(); }
    const char* c_str() const { return value_.c_str(); }
    void clear() { *this = std::string(); }
    operator std::string_view() const { return value_; }

    friend bool operator==(const SpriteName& a, std::string_view b) { return a.value_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const SpriteName& n) {
        return out << n.value_;
    }
};

/// A sprite's size, whose axes may be read and written one by one (`size.x = 2`).
class SpriteSize : public ShapeValue<Vec2> {
public:
    /// One axis of the size.
    class Axis {
    public:
        Axis(float& value, SpriteSize& size) : value_(value), size_(size) {}
        Axis(const Axis&) = delete;
        Axis& operator=(const Axis& other) { return *this = static_cast<float>(other); }
        Axis& operator=(float v) {
            value_ = v;
            size_.Written();
            return *this;
        }
        operator float() const { return value_; }

    private:
        float& value_;
        SpriteSize& size_;
    };

    SpriteSize(Vec2& value, Renderer& owner)
        : ShapeValue(value, owner), x(value.x, *this), y(value.y, *this) {}
    using ShapeValue::operator=;
    SpriteSize& operator=(const SpriteSize& other) {
        ShapeValue::operator=(other.value());
        return *this;
    }

    friend bool operator==(const SpriteSize& a, Vec2 b) { return a.value_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const SpriteSize& s) {
        return out << "(" << s.value_.x << ", " << s.value_.y << ")";
    }

    Axis x, y;
};

}  // namespace platform
