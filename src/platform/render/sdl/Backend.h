#pragma once
// Private to the SDL backend: the one place besides a few platform sources that sees SDL.
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/Rect.h"
#include "platform/input/TouchSlots.h"
#include "platform/render/Pixels.h"

namespace platform {

class RenderWorld;
class UiSystem;
class Camera;

namespace sdl {

struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    int border = 0;  ///< corner size in texture pixels for nine-slice drawing; 0 stretches
};

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    long lastUsed = 0;
};

/// What a text draw asks for; the cache key.
struct TextRequest {
    std::string text;
    int pixelSize = 0;
    bool bold = false;
    int wrapWidth = 0;  ///< pixels; 0 is one line
    int align = 0;      ///< 0 left, 1 centre, 2 right, for wrapped lines
    bool operator==(const TextRequest&) const = default;
};
struct TextRequestHash {
    size_t operator()(const TextRequest& r) const;
};

/// World to screen mapping of the main camera.
struct View {
    Vec2 eye;
    float pixelsPerUnit = 1;
    int width = 1, height = 1;
    Rect world;  ///< what the camera sees
    SDL_FPoint ToScreen(Vec2 w) const {
        return {(w.x - eye.x) * pixelsPerUnit + width * 0.5f,
                height * 0.5f - (w.y - eye.y) * pixelsPerUnit};
    }
};

SDL_Color ToSdl(Color c);
Color Multiply(Color a, Color b);

/// The drawing device and everything made on it.
class Backend {
public:
    Backend() = default;
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    bool OpenWindow(const std::string& title, int width, int height, bool resizable, bool vsync);
    bool OpenHeadless(int width, int height);
    bool open() const { return renderer != nullptr; }

    /// Draws one whole frame into the current output (does not present).
    void DrawFrame(RenderWorld& world, UiSystem& ui);
    Pixels ReadPixels();
    void Present();

    // ---- Resources.
    const SpriteTexture* Sprite(std::string_view name);
    SDL_Texture* LightTexture(float innerRatio);
    const TextTexture* Text(const TextRequest& request);
    /// Screen-size target textures, remade on a resize.
    void EnsureTargets();

    // ---- Batched drawing into the current target.
    /// A textured quad; corners and uvs in the order top-left, top-right, bottom-right,
    /// bottom-left.
    void Quad(SDL_Texture* texture, const std::array<SDL_FPoint, 4>& corners,
              const std::array<SDL_FPoint, 4>& uvs, SDL_Color color);
    void QuadRect(SDL_Texture* texture, const SDL_FRect& dst, const SDL_FRect& uvRect,
                  SDL_Color color);
    void Triangle(SDL_Texture* texture, const SDL_Vertex& a, const SDL_Vertex& b,
                  const SDL_Vertex& c);
    void Flush();
    /// Nine-slice drawing of a sprite into a screen rect.
    void Sliced(const SpriteTexture& sprite, const SDL_FRect& dst, SDL_Color color);
    /// A text texture at a screen position, tinted.
    void DrawText(const TextTexture& t, float x, float y, Color color);
    void SetTarget(SDL_Texture* target);

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // the headless picture
    int width = 0, height = 0;       // output pixels
    long frame = 0;

    // Window event state.
    TouchSlots fingers;  // the first finger down is the primary pointer, the others touches
    bool minimised = false;

    SDL_Texture* worldTarget = nullptr;  // the world is drawn here, then copied out
    SDL_Texture* layerTarget = nullptr;  // scratch for masked sprites
    SDL_Texture* lightTarget = nullptr;  // the darkness layer

private:
    bool InitCommon();
    TTF_Font* Font(int pixelSize, bool bold);
    void FreeTargets();
    void PurgeText();

    std::map<std::string, SpriteTexture, std::less<>> sprites_;
    std::map<int, SDL_Texture*> lights_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::unordered_map<TextRequest, TextTexture, TextRequestHash> texts_;
    bool ttf_ = false;
    bool video_ = false;
    int targetW_ = 0, targetH_ = 0;

    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

/// The passes, one file each.
void DrawWorld(Backend& b, RenderWorld& world, Camera& camera);
void DrawInterface(Backend& b, UiSystem& ui);
void DrawGuiLabels(Backend& b, UiSystem& ui);

}  // namespace sdl
}  // namespace platform
