#include "platform/ui/RectTransform.h"

#include <vector>

#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

RectTransform& RectTransform::Set(Vec2 at, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = at;
    pivot = {0.5f, 0.5f};
    sizeDelta = size;
    transform().SetLocalPosition({position.x, position.y, transform().localPosition().z});
    return *this;
}

RectTransform& RectTransform::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-2 * inset, -2 * inset};
    transform().SetLocalPosition({0, 0, transform().localPosition().z});
    return *this;
}

UiSpace UiSpace::CanvasRoot() {
    UiSpace s;
    s.local = Rect::MinMax({0, 0}, Canvas::Size());
    return s;
}

UiSpace UiSpace::Child(const SceneObject& child) const {
    const auto* rt = child.GetComponent<RectTransform>();
    Vec2 aMin = rt ? rt->anchorMin : Vec2{0, 0};
    Vec2 aMax = rt ? rt->anchorMax : Vec2{1, 1};
    Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    Vec2 delta = rt ? rt->sizeDelta : Vec2{0, 0};
    const Transform& t = child.transform();

    Vec2 lo{local.x + aMin.x * local.width, local.y + aMin.y * local.height};
    Vec2 hi{local.x + aMax.x * local.width, local.y + aMax.y * local.height};
    Vec2 size = (hi - lo) + delta;
    Vec2 pivotAt = lo + Vec2{pivot.x * (hi.x - lo.x), pivot.y * (hi.y - lo.y)} +
                   t.localPosition().xy();

    UiSpace s;
    s.offset = offset + Vec2{scale.x * pivotAt.x, scale.y * pivotAt.y};
    s.scale = {scale.x * t.localScale().x, scale.y * t.localScale().y};
    s.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return s;
}

Rect RectTransform::CanvasRect(const SceneObject& element) {
    std::vector<const SceneObject*> chain;
    const SceneObject* o = &element;
    for (; o && !o->GetComponent<Canvas>(); o = o->parent()) chain.push_back(o);
    UiSpace s = UiSpace::CanvasRoot();
    if (!o) return s.CanvasRect();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) s = s.Child(**it);
    return s.CanvasRect();
}

}  // namespace platform
