#include "platform/render/Pixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace platform {

Rgba8 Rgba8::From(Color c) {
    auto b = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

Pixels::Pixels(int width, int height, Rgba8 fill)
    : width_(width), height_(height), data_(static_cast<size_t>(width) * height, fill) {}

namespace {

// An SDL stream that appends to a byte vector: the PNG is encoded in memory, so that the file
// write can be checked to its end (SDL's own file stream drops the errors of its last flush).
size_t SDLCALL AppendBytes(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    return count;
}
size_t SDLCALL ReadNothing(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
Sint64 SDLCALL NoSize(SDL_RWops*) {
    return -1;
}
Sint64 SDLCALL TellOnly(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* out = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
    if (whence == RW_SEEK_CUR && offset == 0) return static_cast<Sint64>(out->size());
    return SDL_SetError("the PNG stream cannot seek");
}
int SDLCALL CloseStream(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

std::optional<std::vector<uint8_t>> EncodePng(SDL_Surface* surface, std::string* error) {
    std::vector<uint8_t> bytes;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        if (error) *error = SDL_GetError();
        return std::nullopt;
    }
    rw->size = NoSize;
    rw->seek = TellOnly;
    rw->read = ReadNothing;
    rw->write = AppendBytes;
    rw->close = CloseStream;
    rw->hidden.unknown.data1 = &bytes;
    bool ok = IMG_SavePNG_RW(surface, rw, 1) == 0;
    if (!ok) {
        if (error) *error = SDL_GetError();
        return std::nullopt;
    }
    return bytes;
}

bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    // Every step counts: a full disk often shows only at the flush or the close.
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int problem = ok ? 0 : errno;
    if (std::fflush(f) != 0 && ok) ok = false, problem = errno;
    if (std::fclose(f) != 0 && ok) ok = false, problem = errno;
    if (!ok && error) *error = problem ? std::strerror(problem) : "the file could not be written";
    return ok;
}

}  // namespace

bool Pixels::SavePng(const std::string& path, std::string* error) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Rgba8*>(data_.data()), width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        if (error) *error = SDL_GetError();
        return false;
    }
    std::optional<std::vector<uint8_t>> png = EncodePng(s, error);
    SDL_FreeSurface(s);
    return png && WriteWhole(path, *png, error);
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
