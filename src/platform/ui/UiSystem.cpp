#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiControl.h"

namespace platform {

UiSystem& TheUiSystem() {
    return Engine::Current().GetOrAddSubsystem<UiSystem>();
}

// Input is asked for first so that it samples before this system routes the presses.
UiSystem::UiSystem() {
    Engine::Current().GetOrAddSubsystem<InputSystem>();
}

namespace {
void Walk(SceneObject& o, const UiSpace& space,
          const std::function<void(SceneObject&, const UiSpace&)>& f) {
    if (!o.activeInHierarchy() || o.IsDying()) return;
    f(o, space);
    for (size_t i = 0; i < o.children().size(); ++i) {
        SceneObject& child = *o.children()[i];
        Walk(child, space.Child(child), f);
    }
}
}  // namespace

void UiSystem::ForEachElement(const std::function<void(SceneObject&, const UiSpace&)>& f) {
    std::vector<Canvas*> list;
    canvases.ForEach([&](Canvas& c) { list.push_back(&c); });
    std::stable_sort(list.begin(), list.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : list) Walk(c->sceneObject(), UiSpace::CanvasRoot(), f);
}

void UiSystem::SampleInput() {
    labels.clear();  // last frame's labels stay readable until the next frame begins
    InputSystem& input = Engine::Current().GetOrAddSubsystem<InputSystem>();
    for (const PointerEvent& e : input.pointerEvents()) {
        Vec2 p = Canvas::ScreenToCanvas(e.position);
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                PointerDown(p, e.touch);
                break;
            case PointerEvent::Kind::Move:
                PointerDrag(p, e.touch);
                break;
            case PointerEvent::Kind::Up:
                PointerUp(p, e.touch);
                break;
        }
    }
}

void UiSystem::PointerDown(Vec2 p, int touch) {
    // The topmost element under the press takes it: last drawn first.
    struct Hit {
        UiControl* control;
        bool blocks;
        Rect rect;
    };
    std::vector<Hit> hits;
    ForEachElement([&](SceneObject& o, const UiSpace& space) {
        Rect r = space.CanvasRect();
        if (!r.Contains(p)) return;
        if (auto* control = o.GetComponent<UiControl>())
            hits.push_back({control, true, r});
        else if (auto* image = o.GetComponent<Image>(); image && image->raycastTarget)
            hits.push_back({nullptr, true, r});
    });
    // Only the primary pointer can steer the game; further fingers are the interface's alone.
    if (touch == 0)
        Engine::Current().GetOrAddSubsystem<InputSystem>().SetPressOwnedByUi(!hits.empty());
    pressed_[touch] = nullptr;
    if (hits.empty() || !hits.back().control) return;
    const Hit& top = hits.back();
    // A control already held by another finger stays with it (a second finger on the stick
    // would make the knob jump between the two).
    for (int other = 0; other < kTouches; ++other)
        if (other != touch && pressed_[other].get() == top.control) return;
    pressed_[touch] = top.control;
    top.control->OnPointerDown(p, top.rect);
}

void UiSystem::PointerDrag(Vec2 p, int touch) {
    UiControl* c = pressed_[touch].get();
    if (c && !c->IsDying() && c->sceneObject().activeInHierarchy())
        c->OnPointerDrag(p, RectTransform::CanvasRect(c->sceneObject()));
}

void UiSystem::PointerUp(Vec2 p, int touch) {
    UiControl* c = pressed_[touch].get();
    pressed_[touch] = nullptr;
    if (c && !c->IsDying() && c->sceneObject().activeInHierarchy())
        c->OnPointerUp(p, RectTransform::CanvasRect(c->sceneObject()));
}

}  // namespace platform
