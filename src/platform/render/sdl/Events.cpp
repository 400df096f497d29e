// Window events into Input, pauses and quits for the loop driver.
#include "platform/input/Input.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/sdl/Backend.h"

namespace platform {
namespace {

Key FromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (s - SDL_SCANCODE_1));
    switch (s) {
        case SDL_SCANCODE_0: return Key::Alpha0;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LEFT: return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT: return Key::RightArrow;
        case SDL_SCANCODE_UP: return Key::UpArrow;
        case SDL_SCANCODE_DOWN: return Key::DownArrow;
        default: return Key::Unknown;
    }
}

struct PointerMapper {
    sdl::Backend& b;
    /// Window coordinates (points, y down) to output pixels, y up.
    Vec2 FromWindow(int x, int y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(b.window, &ww, &wh);
        float sx = static_cast<float>(b.width) / std::max(1, ww);
        float sy = static_cast<float>(b.height) / std::max(1, wh);
        return {x * sx, b.height - y * sy};
    }
    Vec2 FromTouch(float x, float y) const { return {x * b.width, b.height - y * b.height}; }
};

}  // namespace

SdlRenderer::WindowEvents SdlRenderer::PumpEvents() {
    WindowEvents out;
    if (!hasWindow()) return out;
    sdl::Backend& b = *backend_;
    PointerMapper map{b};
    static SDL_FingerID primary = -1;  // the first finger down steers; others are ignored
    static bool hasPrimary = false;
    static bool minimised = false;
    auto pause = [&](bool p) {
        if (!out.pauses.empty() ? out.pauses.back() != p : true) out.pauses.push_back(p);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING: out.quit = true; break;
            case SDL_APP_WILLENTERBACKGROUND: pause(true); break;
            case SDL_APP_DIDENTERFOREGROUND: pause(false); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    minimised = true;
                    pause(true);
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && minimised) {
                    minimised = false;
                    pause(false);
                } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    out.quit = true;
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) out.quit = true;
                Input::PressKey(FromScancode(e.key.keysym.scancode));
                break;
            case SDL_KEYUP: Input::ReleaseKey(FromScancode(e.key.keysym.scancode)); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Input::PressPointer(map.FromWindow(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    Input::MovePointer(map.FromWindow(e.button.x, e.button.y));
                    Input::ReleasePointer();
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::MovePointer(map.FromWindow(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
                if (!hasPrimary) {
                    hasPrimary = true;
                    primary = e.tfinger.fingerId;
                    Input::PressPointer(map.FromTouch(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERMOTION:
                if (hasPrimary && e.tfinger.fingerId == primary)
                    Input::MovePointer(map.FromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (hasPrimary && e.tfinger.fingerId == primary) {
                    hasPrimary = false;
                    Input::MovePointer(map.FromTouch(e.tfinger.x, e.tfinger.y));
                    Input::ReleasePointer();
                }
                break;
            default: break;
        }
    }
    return out;
}

}  // namespace platform
