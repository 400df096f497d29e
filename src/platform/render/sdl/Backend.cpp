#include "platform/render/sdl/Backend.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "platform/Content.h"
#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Sprites.h"
#include "platform/ui/UiSystem.h"

namespace platform::sdl {

SDL_Color ToSdl(Color c) {
    Rgba8 p = Rgba8::From(c);
    return {p.r, p.g, p.b, p.a};
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

size_t TextRequestHash::operator()(const TextRequest& r) const {
    size_t h = std::hash<std::string>()(r.text);
    for (int v : {r.pixelSize, r.bold ? 1 : 0, r.wrapWidth, r.align})
        h = h * 1000003u ^ std::hash<int>()(v);
    return h;
}

namespace {
/// Corner sizes of the sprites drawn nine-sliced on the interface, in texture pixels.
int SliceBorder(std::string_view name) {
    if (name == sprites::kButton) return 30;
    if (name == sprites::kPanel) return 12;
    return 0;
}
}  // namespace

Backend::~Backend() {
    for (auto& [name, s] : sprites_) SDL_DestroyTexture(s.texture);
    for (auto& [k, t] : lights_) SDL_DestroyTexture(t);
    for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
    FreeTargets();
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (surface) SDL_FreeSurface(surface);
    if (ttf_) TTF_Quit();
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Backend::OpenWindow(const std::string& title, int w, int h, bool resizable, bool vsync) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("cannot start the video system: ") + SDL_GetError());
        return false;
    }
    video_ = true;
    // Touches are read as touches; the mouse events SDL would add for them are ignored.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              flags);
    if (!window) {
        Log::Error(std::string("cannot open the window: ") + SDL_GetError());
        return false;
    }
    Uint32 rflags = SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer = SDL_CreateRenderer(window, -1, rflags | SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, rflags);
    if (!renderer) {
        Log::Error(std::string("cannot draw in the window: ") + SDL_GetError());
        return false;
    }
    SDL_GetRendererOutputSize(renderer, &width, &height);
    return InitCommon();
}

bool Backend::OpenHeadless(int w, int h) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error(std::string("cannot draw off screen: ") + SDL_GetError());
        return false;
    }
    width = w;
    height = h;
    return InitCommon();
}

bool Backend::InitCommon() {
    if (TTF_Init() != 0) {
        Log::Error(std::string("cannot start the font engine: ") + TTF_GetError());
        return false;
    }
    ttf_ = true;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (std::string_view name : sprites::Names()) {
        Pixels art = sprites::Draw(name);
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, art.width(), art.height());
        if (!t) continue;
        SDL_UpdateTexture(t, nullptr, art.data(), art.width() * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(
            t, name == sprites::kSquare ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        sprites_[std::string(name)] = {t, art.width(), art.height(), SliceBorder(name)};
    }
    Screen::SetSize(width, height);
    return true;
}

const SpriteTexture* Backend::Sprite(std::string_view name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return &it->second;
    static std::map<std::string, bool, std::less<>> reported;
    if (!reported.contains(name)) {
        reported[std::string(name)] = true;
        Log::Warn("no sprite named '" + std::string(name) + "'; drawn as a square");
    }
    return &sprites_.find(sprites::kSquare)->second;
}

SDL_Texture* Backend::LightTexture(float innerRatio) {
    constexpr int kSteps = 8, kSize = 128;
    int key = std::clamp(static_cast<int>(std::lround(innerRatio * kSteps)), 0, kSteps);
    if (auto it = lights_.find(key); it != lights_.end()) return it->second;
    float inner = static_cast<float>(key) / kSteps;
    Pixels art(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float u = (x + 0.5f) / kSize * 2 - 1, v = (y + 0.5f) / kSize * 2 - 1;
            float r = std::sqrt(u * u + v * v);
            float t = r <= inner ? 1 : std::clamp((1 - r) / std::max(1e-3f, 1 - inner), 0.f, 1.f);
            art.at(x, y) = {255, 255, 255, static_cast<uint8_t>(std::lround(t * t * 255))};
        }
    SDL_Texture* tex =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
    SDL_UpdateTexture(tex, nullptr, art.data(), kSize * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_ADD);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    lights_[key] = tex;
    return tex;
}

TTF_Font* Backend::Font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    auto path =
        ContentFile::AssetDir() / "fonts" / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    TTF_Font* f = TTF_OpenFont(path.string().c_str(), pixelSize);
    if (!f)
        Log::Error("cannot open the font " + path.string() + ": " + TTF_GetError());
    else
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[key] = f;
    return f;
}

const TextTexture* Backend::Text(const TextRequest& r) {
    if (r.text.empty() || r.pixelSize < 1) return nullptr;
    if (auto it = texts_.find(r); it != texts_.end()) {
        it->second.lastUsed = frame;
        return &it->second;
    }
    TTF_Font* font = Font(std::min(r.pixelSize, 1000), r.bold);
    if (!font) return nullptr;
    SDL_Surface* s = nullptr;
    const SDL_Color white{255, 255, 255, 255};
    if (r.wrapWidth > 0) {
        TTF_SetFontWrappedAlign(font, r.align == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                      : r.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                     : TTF_WRAPPED_ALIGN_LEFT);
        s = TTF_RenderUTF8_Blended_Wrapped(font, r.text.c_str(), white, r.wrapWidth);
    } else {
        s = TTF_RenderUTF8_Blended(font, r.text.c_str(), white);
    }
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    TextTexture tt{t, s->w, s->h, frame};
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return &(texts_[r] = tt);
}

void Backend::PurgeText() {
    // Labels that change every frame (timers, money) would otherwise pile up.
    for (auto it = texts_.begin(); it != texts_.end();)
        if (frame - it->second.lastUsed > 90) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
}

void Backend::FreeTargets() {
    for (SDL_Texture** t : {&worldTarget, &layerTarget, &lightTarget})
        if (*t) SDL_DestroyTexture(std::exchange(*t, nullptr));
}

void Backend::EnsureTargets() {
    if (worldTarget && targetW_ == width && targetH_ == height) return;
    FreeTargets();
    auto make = [&] {
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, width, height);
        if (!t) Log::Error(std::string("cannot make a drawing layer: ") + SDL_GetError());
        return t;
    };
    worldTarget = make();
    layerTarget = make();
    lightTarget = make();
    targetW_ = width;
    targetH_ = height;
}

void Backend::SetTarget(SDL_Texture* target) {
    Flush();
    SDL_SetRenderTarget(renderer, target);
}

namespace {
/// SDL refuses a whole batch if one texture coordinate strays outside 0..1, as float noise in
/// computed coordinates does.
SDL_FPoint Clamped(SDL_FPoint uv) {
    return {std::clamp(uv.x, 0.f, 1.f), std::clamp(uv.y, 0.f, 1.f)};
}
SDL_Vertex Clamped(SDL_Vertex v) {
    v.tex_coord = Clamped(v.tex_coord);
    return v;
}
}  // namespace

void Backend::Quad(SDL_Texture* texture, const std::array<SDL_FPoint, 4>& p,
                   const std::array<SDL_FPoint, 4>& uv, SDL_Color color) {
    if (texture != batchTexture_) Flush();
    batchTexture_ = texture;
    int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({p[i], color, Clamped(uv[i])});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void Backend::QuadRect(SDL_Texture* texture, const SDL_FRect& d, const SDL_FRect& uv,
                       SDL_Color color) {
    // An upright rectangle is a scaled copy: the software renderer's fast path, and batched
    // by the others. Negative sizes flip.
    if (!texture || d.w == 0 || d.h == 0 || uv.w == 0 || uv.h == 0) return;
    Flush();
    int tw = 1, th = 1;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    bool flipX = (uv.w < 0) != (d.w < 0), flipY = (uv.h < 0) != (d.h < 0);
    float u0 = std::min(uv.x, uv.x + uv.w), v0 = std::min(uv.y, uv.y + uv.h);
    SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                 std::max(1, static_cast<int>(std::lround(std::fabs(uv.w) * tw))),
                 std::max(1, static_cast<int>(std::lround(std::fabs(uv.h) * th)))};
    // Edges on whole pixels, so neighbouring tiles meet without gaps or double rows.
    float x0 = std::round(std::min(d.x, d.x + d.w)), x1 = std::round(std::max(d.x, d.x + d.w));
    float y0 = std::round(std::min(d.y, d.y + d.h)), y1 = std::round(std::max(d.y, d.y + d.h));
    if (x1 <= x0 || y1 <= y0) return;
    SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (flip)
        SDL_RenderCopyExF(renderer, texture, &src, &dst, 0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    else
        SDL_RenderCopyF(renderer, texture, &src, &dst);
    // Geometry draws colour through their vertices; leave the texture untinted for them.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

void Backend::Triangle(SDL_Texture* texture, const SDL_Vertex& a, const SDL_Vertex& b,
                       const SDL_Vertex& c) {
    if (texture != batchTexture_) Flush();
    batchTexture_ = texture;
    int base = static_cast<int>(vertices_.size());
    vertices_.push_back(Clamped(a));
    vertices_.push_back(Clamped(b));
    vertices_.push_back(Clamped(c));
    for (int i = 0; i < 3; ++i) indices_.push_back(base + i);
}

void Backend::Flush() {
    if (!vertices_.empty() &&
        SDL_RenderGeometry(renderer, batchTexture_, vertices_.data(),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size())) != 0) {
        static bool reported = false;
        if (!std::exchange(reported, true))
            Log::Error(std::string("drawing geometry failed: ") + SDL_GetError());
    }
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
}

void Backend::Sliced(const SpriteTexture& s, const SDL_FRect& d, SDL_Color color) {
    if (s.border <= 0) {
        QuadRect(s.texture, d, {0, 0, 1, 1}, color);
        return;
    }
    // Corners keep their round shape on a stretched sprite, sized from the shorter side as if
    // the sprite were drawn square at that size.
    float half = std::min(d.w, d.h) / 2;
    float onScreen = std::min(half, half * s.border / (s.height / 2.f));
    float bu = static_cast<float>(s.border) / s.width, bv = static_cast<float>(s.border) / s.height;
    // Whole pixels: pieces with fractional edges leave one-pixel seams between them.
    auto px = [](float v) { return std::round(v); };
    const float xs[4] = {px(d.x), px(d.x + onScreen), px(d.x + d.w - onScreen), px(d.x + d.w)};
    const float ys[4] = {px(d.y), px(d.y + onScreen), px(d.y + d.h - onScreen), px(d.y + d.h)};
    const float us[4] = {0, bu, 1 - bu, 1};
    const float vs[4] = {0, bv, 1 - bv, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            // Geometry, not copies: the nine pieces must meet without rounding seams.
            Quad(s.texture,
                 {SDL_FPoint{xs[i], ys[j]},
                  {xs[i + 1], ys[j]},
                  {xs[i + 1], ys[j + 1]},
                  {xs[i], ys[j + 1]}},
                 {SDL_FPoint{us[i], vs[j]},
                  {us[i + 1], vs[j]},
                  {us[i + 1], vs[j + 1]},
                  {us[i], vs[j + 1]}},
                 color);
}

void Backend::DrawText(const TextTexture& t, float x, float y, Color color) {
    Flush();
    SDL_Color c = ToSdl(color);
    SDL_SetTextureColorMod(t.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t.texture, c.a);
    // Whole pixels: glyphs drawn between pixels blur.
    SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), t.width,
                 t.height};
    SDL_RenderCopy(renderer, t.texture, nullptr, &dst);
}

void Backend::DrawFrame(RenderWorld& world, UiSystem& ui) {
    ++frame;
    if (window) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        if (w > 0 && h > 0 && (w != width || h != height)) {
            width = w;
            height = h;
            Screen::SetSize(w, h);
        }
    }
    EnsureTargets();
    SetTarget(nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (Camera* cam = world.mainCamera()) {
        DrawWorld(*this, world, *cam);
    } else {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    DrawInterface(*this, ui);
    DrawGuiLabels(*this, ui);
    Flush();
    PurgeText();
}

Pixels Backend::ReadPixels() {
    Flush();
    SetTarget(nullptr);
    Pixels out(width, height);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), width * 4) !=
        0) {
        Log::Error(std::string("cannot read the picture back: ") + SDL_GetError());
        return {};
    }
    return out;
}

void Backend::Present() {
    Flush();
    SDL_RenderPresent(renderer);
}

}  // namespace platform::sdl
