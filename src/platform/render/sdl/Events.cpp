// Window events into Input, pauses and quits for the loop driver.
#include <algorithm>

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
        case SDL_SCANCODE_0:
            return Key::Alpha0;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        default:
            return Key::Unknown;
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

void Pause(SdlRenderer::WindowEvents& out, bool paused) {
    if (out.pauses.empty() || out.pauses.back() != paused) out.pauses.push_back(paused);
}

void OnWindow(sdl::Backend& b, const SDL_WindowEvent& e, SdlRenderer::WindowEvents& out) {
    if (e.event == SDL_WINDOWEVENT_MINIMIZED) {
        b.minimised = true;
        Pause(out, true);
    } else if (e.event == SDL_WINDOWEVENT_RESTORED && b.minimised) {
        b.minimised = false;
        Pause(out, false);
    } else if (e.event == SDL_WINDOWEVENT_CLOSE) {
        out.quit = true;
    }
}

void OnMouse(const PointerMapper& map, const SDL_Event& e) {
    switch (e.type) {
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
        default:
            break;
    }
}

void OnFinger(sdl::Backend& b, const PointerMapper& map, const SDL_TouchFingerEvent& f,
              Uint32 type) {
    Vec2 at = map.FromTouch(f.x, f.y);
    if (type == SDL_FINGERDOWN) {
        if (int t = b.fingers.Down(f.fingerId); t >= 0) Input::PressTouch(t, at);
        return;
    }
    int t = type == SDL_FINGERUP ? b.fingers.Up(f.fingerId) : b.fingers.Find(f.fingerId);
    if (t < 0) return;
    Input::MoveTouch(t, at);
    if (type == SDL_FINGERUP) Input::ReleaseTouch(t);
}

}  // namespace

SdlRenderer::WindowEvents SdlRenderer::PumpEvents() {
    WindowEvents out;
    if (!hasWindow()) return out;
    sdl::Backend& b = *backend_;
    const PointerMapper map{b};
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                out.quit = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                Pause(out, true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                Pause(out, false);
                break;
            case SDL_WINDOWEVENT:
                OnWindow(b, e.window, out);
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) out.quit = true;
                Input::PressKey(FromScancode(e.key.keysym.scancode));
                break;
            case SDL_KEYUP:
                Input::ReleaseKey(FromScancode(e.key.keysym.scancode));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                OnFinger(b, map, e.tfinger, e.type);
                break;
            default:
                OnMouse(map, e);
                break;
        }
    }
    return out;
}

}  // namespace platform
