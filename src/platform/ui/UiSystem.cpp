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
                PointerDown(p);
                break;
            case PointerEvent::Kind::Move:
                PointerDrag(p);
                break;
            case PointerEvent::Kind::Up:
                PointerUp(p);
                break;
        }
    }
}

void UiSystem::PointerDown(Vec2 p) {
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
    InputSystem& input = Engine::Current().GetOrAddSubsystem<InputSystem>();
    pressed_ = nullptr;
    if (hits.empty()) {
        input.SetPressOwnedByUi(false);
        return;
    }
    input.SetPressOwnedByUi(true);
    const Hit& top = hits.back();
    if (top.control) {
        pressed_ = top.control;
        top.control->OnPointerDown(p, top.rect);
    }
}

void UiSystem::PointerDrag(Vec2 p) {
    if (UiControl* c = pressed_.get(); c && !c->IsDying() && c->sceneObject().activeInHierarchy())
        c->OnPointerDrag(p, RectTransform::CanvasRect(c->sceneObject()));
}

void UiSystem::PointerUp(Vec2 p) {
    UiControl* c = pressed_.get();
    pressed_ = nullptr;
    if (c && !c->IsDying() && c->sceneObject().activeInHierarchy())
        c->OnPointerUp(p, RectTransform::CanvasRect(c->sceneObject()));
}

}  // namespace platform
