// The interface: every canvas in drawing order, then the immediate-mode labels.
#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"
#include "platform/render/Sprites.h"
#include "platform/render/sdl/Backend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace platform::sdl {
namespace {

SDL_FRect ToScreen(const Backend& b, const Rect& canvas) {
    float k = Canvas::ScaleFactor();
    return {canvas.x * k, b.height - canvas.yMax() * k, canvas.width * k, canvas.height * k};
}

void RadialFill(Backend& b, const SpriteTexture& tex, const SDL_FRect& d, float fill, bool ccw,
                SDL_Color col) {
    constexpr int kSegments = 120;
    const float cx = d.x + d.w / 2, cy = d.y + d.h / 2;
    auto edge = [&](float turn) {  // point on the rect's edge, `turn` of a circle from the top
        float a = turn * 2 * std::numbers::pi_v<float> * (ccw ? -1.f : 1.f);
        float dx = std::sin(a), dy = -std::cos(a);  // screen y is down
        float t = std::min(std::fabs(dx) > 1e-6f ? d.w / 2 / std::fabs(dx) : 1e9f,
                           std::fabs(dy) > 1e-6f ? d.h / 2 / std::fabs(dy) : 1e9f);
        SDL_FPoint p{cx + dx * t, cy + dy * t};
        return SDL_Vertex{p, col, {(p.x - d.x) / d.w, (p.y - d.y) / d.h}};
    };
    const SDL_Vertex centre{{cx, cy}, col, {0.5f, 0.5f}};
    int steps = std::max(1, static_cast<int>(std::ceil(fill * kSegments)));
    for (int i = 0; i < steps; ++i)
        b.Triangle(tex.texture, centre, edge(fill * i / steps), edge(fill * (i + 1) / steps));
}

void DrawImage(Backend& b, const Image& img, SDL_FRect d) {
    const SpriteTexture* tex = b.Sprite(img.sprite.empty() ? sprites::kSquare : img.sprite);
    SDL_Color col = ToSdl(img.color);
    if (img.preserveAspect) {
        float aspect = static_cast<float>(tex->width) / tex->height;
        float w = std::min(d.w, d.h * aspect), h = w / aspect;
        d = {d.x + (d.w - w) / 2, d.y + (d.h - h) / 2, w, h};
    }
    const float f = img.ClampedFill();
    switch (img.fillMethod) {
        case FillMethod::None:
            b.Sliced(*tex, d, col);
            break;
        case FillMethod::Horizontal:
            if (img.fillFromEnd)
                b.QuadRect(tex->texture, {d.x + d.w * (1 - f), d.y, d.w * f, d.h}, {1 - f, 0, f, 1},
                           col);
            else
                b.QuadRect(tex->texture, {d.x, d.y, d.w * f, d.h}, {0, 0, f, 1}, col);
            break;
        case FillMethod::Vertical:
            if (img.fillFromEnd)
                b.QuadRect(tex->texture, {d.x, d.y, d.w, d.h * f}, {0, 0, 1, f}, col);
            else
                b.QuadRect(tex->texture, {d.x, d.y + d.h * (1 - f), d.w, d.h * f}, {0, 1 - f, 1, f},
                           col);
            break;
        case FillMethod::Radial360:
            if (f > 0) RadialFill(b, *tex, d, f, img.fillFromEnd, col);
            break;
    }
}

/// A label laid out in a screen rect: horizontal 0/1/2 = left/centre/right, vertical
/// 0/1/2 = top/middle/bottom.
void DrawTextIn(Backend& b, const std::string& text, int px, bool bold, bool wrap, int h, int v,
                const SDL_FRect& d, Color color) {
    if (text.empty() || px < 1 || color.a <= 0) return;
    int wrapWidth = wrap ? std::max(1, static_cast<int>(d.w)) : 0;
    const TextTexture* t = b.Text({text, px, bold, wrapWidth, h});
    if (!t) return;
    float x = h == 0 ? d.x : h == 2 ? d.x + d.w - t->width : d.x + (d.w - t->width) / 2;
    float y = v == 0 ? d.y : v == 2 ? d.y + d.h - t->height : d.y + (d.h - t->height) / 2;
    b.DrawText(*t, x, y, color);
}

void DrawText(Backend& b, const Text& t, const SDL_FRect& d, float uiScale) {
    int px = static_cast<int>(std::lround(t.fontSize * Canvas::ScaleFactor() * uiScale));
    int h = t.align == TextAlign::Left ? 0 : t.align == TextAlign::Right ? 2 : 1;
    int v = t.verticalAlign == TextVerticalAlign::Top      ? 0
            : t.verticalAlign == TextVerticalAlign::Bottom ? 2
                                                           : 1;
    DrawTextIn(b, t.text, px, t.bold, t.wrap, h, v, d, t.color);
}

void DrawSlider(Backend& b, const Slider& s, const SDL_FRect& d) {
    const SpriteTexture* bar = b.Sprite(sprites::kButton);
    b.Sliced(*bar, d, ToSdl(s.backgroundColor));
    float t = s.normalizedValue();
    SDL_FRect fill = d;
    SDL_FPoint knob{};
    switch (s.direction) {
        case SliderDirection::LeftToRight:
            fill.w *= t;
            knob = {d.x + fill.w, d.y + d.h / 2};
            break;
        case SliderDirection::RightToLeft:
            fill.w *= t;
            fill.x = d.x + d.w - fill.w;
            knob = {fill.x, d.y + d.h / 2};
            break;
        case SliderDirection::BottomToTop:
            fill.h *= t;
            fill.y = d.y + d.h - fill.h;
            knob = {d.x + d.w / 2, fill.y};
            break;
        case SliderDirection::TopToBottom:
            fill.h *= t;
            knob = {d.x + d.w / 2, d.y + fill.h};
            break;
    }
    if (fill.w > 0.5f && fill.h > 0.5f) b.Sliced(*bar, fill, ToSdl(s.fillColor));
    if (s.showHandle) {
        float size = std::min(d.w, d.h) * 1.3f;
        b.QuadRect(
            b.Sprite(sprites::kCircle)->texture, {knob.x - size / 2, knob.y - size / 2, size, size},
            {0, 0, 1, 1},
            ToSdl(s.IsInteractive() ? s.handleColor : Multiply(s.handleColor, {1, 1, 1, 0.5f})));
    }
}

void DrawJoystick(Backend& b, const Joystick& j, const SDL_FRect& d) {
    SDL_Texture* circle = b.Sprite(sprites::kCircle)->texture;
    SDL_Texture* ring = b.Sprite(sprites::kRing)->texture;
    float size = std::min(d.w, d.h);
    float cx = d.x + d.w / 2, cy = d.y + d.h / 2;
    b.QuadRect(circle, {cx - size / 2, cy - size / 2, size, size}, {0, 0, 1, 1},
               ToSdl(j.baseColor));
    b.QuadRect(ring, {cx - size / 2, cy - size / 2, size, size}, {0, 0, 1, 1}, ToSdl(j.knobColor));
    Vec2 dir = j.Direction() * (size / 2 * j.handleRange);
    float k = size * j.knobSize;
    b.QuadRect(circle, {cx + dir.x - k / 2, cy - dir.y - k / 2, k, k}, {0, 0, 1, 1},
               ToSdl(j.knobColor));
}

}  // namespace

void DrawInterface(Backend& b, UiSystem& ui) {
    ui.ForEachElement([&](SceneObject& o, const UiSpace& space) {
        SDL_FRect d = ToScreen(b, space.CanvasRect());
        for (const auto& c : o.components()) {
            if (c->IsDying()) continue;
            Component* comp = c.get();
            // Controls draw while their object shows, greyed when they do not take presses.
            if (auto* button = dynamic_cast<Button*>(comp)) {
                b.Sliced(*b.Sprite(button->sprite.empty() ? sprites::kSquare : button->sprite), d,
                         ToSdl(button->CurrentColor()));
            } else if (auto* slider = dynamic_cast<Slider*>(comp)) {
                DrawSlider(b, *slider, d);
            } else if (auto* stick = dynamic_cast<Joystick*>(comp)) {
                DrawJoystick(b, *stick, d);
            } else if (!comp->isActiveAndEnabled()) {
                continue;
            } else if (auto* img = dynamic_cast<Image*>(comp)) {
                DrawImage(b, *img, d);
            } else if (auto* text = dynamic_cast<Text*>(comp)) {
                DrawText(b, *text, d, std::fabs(space.scale.y));
            }
        }
    });
    b.Flush();
}

void DrawGuiLabels(Backend& b, UiSystem& ui) {
    for (const Gui::Label& l : ui.labels) {
        int a = static_cast<int>(l.style.alignment);
        DrawTextIn(b, l.text, l.style.fontSize, l.style.bold, false, a % 3, a / 3,
                   {l.rect.x, l.rect.y, l.rect.width, l.rect.height}, l.style.textColor);
    }
    b.Flush();
}

}  // namespace platform::sdl
