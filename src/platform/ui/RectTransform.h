#pragma once
#include <algorithm>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Rect.h"

namespace platform {

/// Common anchor points of a parent rect (x, y in 0..1 from its lower-left corner).
namespace anchor {
inline constexpr Vec2 kCenter{0.5f, 0.5f};
inline constexpr Vec2 kTop{0.5f, 1};
inline constexpr Vec2 kBottom{0.5f, 0};
inline constexpr Vec2 kLeft{0, 0.5f};
inline constexpr Vec2 kRight{1, 0.5f};
inline constexpr Vec2 kTopLeft{0, 1};
inline constexpr Vec2 kTopRight{1, 1};
inline constexpr Vec2 kBottomLeft{0, 0};
inline constexpr Vec2 kBottomRight{1, 0};
}  // namespace anchor

/// Placement of an interface element inside its parent's rect, in canvas units. The anchors
/// pick a point (or, when they differ, a sub-rect) of the parent; the object's
/// `transform().localPosition()` moves the element's pivot away from it; `sizeDelta` is the
/// size (added to the anchored sub-rect's size when the anchors differ). The local scale
/// scales the element and its children about the pivot. An object on a canvas without a
/// RectTransform fills its parent's rect, moved by its local position.
class RectTransform : public Component {
public:
    Vec2 anchorMin = anchor::kCenter;
    Vec2 anchorMax = anchor::kCenter;
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    /// Centres the element `position` units from the `at` point of its parent, `size` big.
    RectTransform& Set(Vec2 at, Vec2 position, Vec2 size);
    /// Fills the parent's rect less `inset` units on every side.
    RectTransform& Stretch(float inset = 0);

    /// The element's rect on its canvas, in canvas units; the whole canvas for an object
    /// with no canvas above it.
    static Rect CanvasRect(const SceneObject& element);
};

/// Local frame of one interface element: canvas = offset + scale * local.
struct UiSpace {
    Vec2 offset;
    Vec2 scale{1, 1};
    Rect local;  ///< the element's rect in its own local units

    Rect CanvasRect() const {
        Vec2 a = offset + Vec2{scale.x * local.xMin(), scale.y * local.yMin()};
        Vec2 b = offset + Vec2{scale.x * local.xMax(), scale.y * local.yMax()};
        return Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                            {std::max(a.x, b.x), std::max(a.y, b.y)});
    }
    /// The frame of a child object of this element.
    UiSpace Child(const SceneObject& child) const;
    /// The frame of a canvas root.
    static UiSpace CanvasRoot();
};

}  // namespace platform
