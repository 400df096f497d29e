#include "platform/render/Pixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace platform {

Rgba8 Rgba8::From(Color c) {
    auto b = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

Pixels::Pixels(int width, int height, Rgba8 fill)
    : width_(width), height_(height), data_(static_cast<size_t>(width) * height, fill) {}

bool Pixels::SavePng(const std::string& path, std::string* error) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Rgba8*>(data_.data()), width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok && error) *error = SDL_GetError();
    if (s) SDL_FreeSurface(s);
    return ok;
}

Pixels Pixels::LoadPng(const std::string& path, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        if (error) *error = IMG_GetError();
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error) *error = SDL_GetError();
        return {};
    }
    Pixels out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(reinterpret_cast<const Rgba8*>(static_cast<const uint8_t*>(rgba->pixels) +
                                                   static_cast<size_t>(y) * rgba->pitch),
                    rgba->w, &out.at(0, y));
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace platform
