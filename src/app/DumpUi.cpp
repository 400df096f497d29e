#include "app/DumpUi.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Numbers.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace app {
namespace {

const platform::SceneObject* ButtonAbove(const platform::SceneObject& o) {
    for (const platform::SceneObject* p = o.parent(); p; p = p->parent())
        if (p->GetComponent<platform::Button>()) return p;
    return nullptr;
}

/// Keeps the smaller of two label heights, 0 meaning none yet.
void TakeSmaller(float& kept, float size) {
    if (kept <= 0 || size < kept) kept = size;
}

/// A float as the shortest decimal that reads back as it (0.6, not 0.6000000238418579).
double Num(float v) {
    if (!std::isfinite(v)) return v;
    return std::strtod(platform::ShortestText(v).c_str(), nullptr);
}

std::string Trimmed(float v) {
    std::ostringstream s;
    s << Num(v);
    return s.str();
}

bool Covers(const platform::Rect& over, const platform::Rect& r) {
    return over.xMin() <= r.xMin() && over.yMin() <= r.yMin() && over.xMax() >= r.xMax() &&
           over.yMax() >= r.yMax();
}

}  // namespace

std::vector<UiElement> ListUi() {
    std::vector<UiElement> out;
    // Pictures that take presses, in drawing order: under one, a control cannot be pressed;
    // under an opaque one, it cannot be seen either.
    struct Panel {
        platform::Rect rect;
        bool opaque;
    };
    std::vector<Panel> panels;
    std::vector<size_t> panelsBefore;  // for each element, the panels drawn before it
    platform::TheUiSystem().ForEachElement(
        [&](platform::SceneObject& o, const platform::UiSpace& space) {
            platform::Rect r = space.CanvasRect();
            auto* text = o.GetComponent<platform::Text>();
            const bool drawn = text && text->isActiveAndEnabled() && !text->text.empty();
            if (auto* image = o.GetComponent<platform::Image>();
                image && image->isActiveAndEnabled() && image->raycastTarget)
                panels.push_back({r, image->color.a >= 0.99f});
            if (const platform::SceneObject* button = ButtonAbove(o)) {
                // A button's label is part of the button: its height goes to the button.
                if (!drawn) return;
                for (auto it = out.rbegin(); it != out.rend(); ++it)
                    if (it->object == button) {
                        TakeSmaller(it->fontSize, text->fontSize * std::fabs(space.scale.y));
                        break;
                    }
                return;
            }
            UiElement e;
            e.object = &o;
            e.rect = r;
            if (auto* button = o.GetComponent<platform::Button>()) {
                e.kind = "button";
                if (auto* label = o.GetComponentInChildren<platform::Text>()) e.text = label->text;
                e.interactable = button->IsInteractive();
            } else if (auto* slider = o.GetComponent<platform::Slider>()) {
                e.kind = "slider";
                e.text = Trimmed(slider->value());
                e.interactable = slider->IsInteractive();
            } else if (auto* stick = o.GetComponent<platform::Joystick>()) {
                e.kind = "joystick";
                e.interactable = stick->IsInteractive();
                e.direction = stick->Direction();
            } else if (text && text->isActiveAndEnabled()) {
                e.kind = "label";
                e.text = text->text;
            } else {
                return;
            }
            if (drawn) TakeSmaller(e.fontSize, text->fontSize * std::fabs(space.scale.y));
            out.push_back(std::move(e));
            panelsBefore.push_back(panels.size());
        });
    const platform::Rect canvas{0, 0, platform::Canvas::Size().x, platform::Canvas::Size().y};
    for (size_t i = 0; i < out.size(); ++i) {
        UiElement& e = out[i];
        e.visible = e.rect.width > 0 && e.rect.height > 0 && canvas.Overlaps(e.rect);
        for (size_t p = panelsBefore[i]; p < panels.size(); ++p) {
            if (!Covers(panels[p].rect, e.rect)) continue;
            e.interactable = false;
            if (panels[p].opaque) e.visible = false;
        }
        if (!e.visible) e.interactable = false;
    }
    return out;
}

nlohmann::ordered_json DumpUi() {
    auto list = ListUi();
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const UiElement& e = *it;
        out.push_back(
            {{"name", e.object->name},
             {"kind", e.kind},
             {"text", e.text},
             {"rect", {Num(e.rect.x), Num(e.rect.y), Num(e.rect.width), Num(e.rect.height)}},
             {"visible", e.visible},
             {"interactable", e.interactable},
             {"fontSize", Num(e.fontSize)}});
        if (e.kind == "joystick")
            out.back()["direction"] = {Num(e.direction.x), Num(e.direction.y)};
    }
    return out;
}

bool WriteUiDump(const std::string& path) {
    std::ofstream file(path, std::ios::trunc);
    if (file) file << DumpUi().dump(2) << '\n';
    if (!file) {
        std::fprintf(stderr, "mazerace: cannot write the interface dump %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace app
