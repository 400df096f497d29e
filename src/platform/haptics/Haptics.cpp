#include "platform/haptics/Haptics.h"

#include <algorithm>

#include "platform/tools/EventLog.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <SDL.h>
#endif

namespace platform {
namespace {

bool enabledFlag = true;
int requestCount = 0;
#ifndef __EMSCRIPTEN__
SDL_Haptic* device = nullptr;
bool subsystemOpen = false;
#endif

}  // namespace

void Haptics::Open() {
#ifndef __EMSCRIPTEN__
    if (device) return;
    if (!subsystemOpen) {
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
        subsystemOpen = true;
    }
    for (int i = 0; i < SDL_NumHaptics() && !device; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            device = h;
        } else {
            SDL_HapticClose(h);
        }
    }
#endif
}

void Haptics::Close() {
#ifndef __EMSCRIPTEN__
    if (device) SDL_HapticClose(device);
    device = nullptr;
    if (subsystemOpen) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    subsystemOpen = false;
#endif
}

bool Haptics::HasDevice() {
#ifdef __EMSCRIPTEN__
    // clang-format off: the formatter splits JavaScript's operators inside the macro
    return EM_ASM_INT({ return typeof navigator != 'undefined' && !!navigator.vibrate; }) != 0;
    // clang-format on
#else
    return device != nullptr;
#endif
}

void Haptics::SetEnabled(bool on) {
    enabledFlag = on;
}
bool Haptics::enabled() {
    return enabledFlag;
}

void Haptics::Rumble(float strength, int ms) {
    if (!enabledFlag || ms <= 0) return;
    strength = std::clamp(strength, 0.0f, 1.0f);
    if (strength <= 0) return;
    ++requestCount;
    EventLog::Write("rumble", {{"strength", strength}, {"ms", ms}});
#ifdef __EMSCRIPTEN__
    // The browser's call has no strength: only the length is passed on.
    // clang-format off
    // Browsers refuse (and log an error) before the player has touched the page.
    EM_ASM({
        if (typeof navigator != 'undefined' && navigator.vibrate &&
            (!navigator.userActivation || navigator.userActivation.hasBeenActive))
            navigator.vibrate($0);
    }, ms);
    // clang-format on
#else
    if (device) SDL_HapticRumblePlay(device, strength, static_cast<Uint32>(ms));
#endif
}

int Haptics::requests() {
    return requestCount;
}

void Haptics::Reset() {
    requestCount = 0;
    enabledFlag = true;
}

}  // namespace platform
