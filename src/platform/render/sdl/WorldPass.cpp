// The world: sprites, meshes, particles and labels in sorting order, masked runs, then the
// darkness layer with its lights.
#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/sdl/Backend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace platform::sdl {
namespace {

enum class Kind { Sprite, Mesh, Particles, Label };

struct Item {
    int layer;
    int order;
    uint64_t serial;
    Kind kind;
    Component* what;
    SpriteMaskInteraction mask;
    bool unlit = false;
};

View MakeView(const Backend& b, const Camera& cam) {
    View v;
    v.eye = cam.transform().position().xy();
    v.width = b.width;
    v.height = b.height;
    v.pixelsPerUnit = b.height / std::max(1e-4f, 2 * cam.orthographicSize);
    float h = b.height / v.pixelsPerUnit;
    v.world = Rect::Centered(v.eye, {h * b.width / b.height, h});
    return v;
}

void DrawSprite(Backend& b, const View& view, SpriteRenderer& sr) {
    const SpriteTexture* tex = b.Sprite(sr.sprite);
    const Transform& t = sr.transform();
    const Vec2 lo{std::max(sr.cropMin.x, 0.f), std::max(sr.cropMin.y, 0.f)};
    const Vec2 hi{std::min(sr.cropMax.x, 1.f), std::min(sr.cropMax.y, 1.f)};
    if (!(hi.x > lo.x && hi.y > lo.y)) return;
    // The kept part's corners in the object's frame; the picture's rows run top down.
    const Vec2 size = sr.size;
    const Vec2 h = size / 2;
    const float l = -h.x + lo.x * size.x, r = -h.x + hi.x * size.x;
    const float bottom = -h.y + lo.y * size.y, top = -h.y + hi.y * size.y;
    std::array<SDL_FPoint, 4> p{view.ToScreen(t.TransformPoint({l, top, 0}).xy()),
                                view.ToScreen(t.TransformPoint({r, top, 0}).xy()),
                                view.ToScreen(t.TransformPoint({r, bottom, 0}).xy()),
                                view.ToScreen(t.TransformPoint({l, bottom, 0}).xy())};
    float u0 = lo.x, u1 = hi.x, v0 = 1 - hi.y, v1 = 1 - lo.y;
    if (sr.flipX) u0 = 1 - u0, u1 = 1 - u1;
    if (sr.flipY) v0 = 1 - v0, v1 = 1 - v1;
    constexpr float kEps = 1e-3f;
    if (std::fabs(p[0].y - p[1].y) < kEps && std::fabs(p[1].x - p[2].x) < kEps) {
        // Upright (possibly mirrored by a negative scale): a plain scaled copy.
        b.QuadRect(tex->texture, {p[0].x, p[0].y, p[2].x - p[0].x, p[2].y - p[0].y},
                   {u0, v0, u1 - u0, v1 - v0}, ToSdl(sr.color));
        return;
    }
    b.Quad(tex->texture, p, {SDL_FPoint{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}, ToSdl(sr.color));
}

/// Calls `tri(a, b, c)` with the world points of each drawable triangle of the renderer's mesh,
/// and the vertex colours.
template <class F>
void ForEachTriangle(const MeshRenderer& mr, F&& tri) {
    auto* filter = mr.GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) return;
    const Mesh& m = *filter->mesh;
    const Transform& t = mr.transform();
    const int n = static_cast<int>(m.vertices.size());
    const bool colours = m.colors.size() == m.vertices.size();
    for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
        int ia = m.triangles[i], ib = m.triangles[i + 1], ic = m.triangles[i + 2];
        if (ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n) continue;
        auto colour = [&](int k) { return colours ? m.colors[k] : Color::White(); };
        tri(t.TransformPoint(m.vertices[ia]).xy(), t.TransformPoint(m.vertices[ib]).xy(),
            t.TransformPoint(m.vertices[ic]).xy(), colour(ia), colour(ib), colour(ic));
    }
}

void DrawMesh(Backend& b, const View& view, const MeshRenderer& mr, Color tint) {
    ForEachTriangle(mr, [&](Vec2 a, Vec2 c, Vec2 d, Color ca, Color cc, Color cd) {
        b.Triangle(nullptr, {view.ToScreen(a), ToSdl(Multiply(tint, ca)), {0, 0}},
                   {view.ToScreen(c), ToSdl(Multiply(tint, cc)), {0, 0}},
                   {view.ToScreen(d), ToSdl(Multiply(tint, cd)), {0, 0}});
    });
}

void DrawParticles(Backend& b, const View& view, const ParticleSystem& ps) {
    const SpriteTexture* tex = b.Sprite(ps.sprite);
    for (const auto& p : ps.particles()) {
        float s = ps.SizeOf(p) * view.pixelsPerUnit;
        SDL_FPoint c = view.ToScreen(p.position);
        b.QuadRect(tex->texture, SDL_FRect{c.x - s / 2, c.y - s / 2, s, s}, {0, 0, 1, 1},
                   ToSdl(ps.ColorOf(p)));
    }
}

int LabelPixels(const View& view, const Text& t) {
    float units = t.fontSize * t.worldUnitsPerPixel * std::fabs(t.transform().lossyScale().y);
    return static_cast<int>(std::lround(units * view.pixelsPerUnit));
}

void DrawLabel(Backend& b, const View& view, const Text& t) {
    int px = LabelPixels(view, t);
    if (px < 3) return;  // too small to read
    const TextTexture* tex = b.Text({t.text, px, t.bold, 0, 0});
    if (!tex) return;
    SDL_FPoint at = view.ToScreen(t.transform().position().xy());
    float x = t.align == TextAlign::Left    ? at.x
              : t.align == TextAlign::Right ? at.x - tex->width
                                            : at.x - tex->width / 2.f;
    b.DrawText(*tex, x, at.y - tex->height / 2.f, t.color);
}

void Draw(Backend& b, const View& view, const Item& item) {
    switch (item.kind) {
        case Kind::Sprite:
            DrawSprite(b, view, static_cast<SpriteRenderer&>(*item.what));
            break;
        case Kind::Mesh: {
            auto& mr = static_cast<MeshRenderer&>(*item.what);
            DrawMesh(b, view, mr, mr.color);
            break;
        }
        case Kind::Particles:
            DrawParticles(b, view, static_cast<ParticleSystem&>(*item.what));
            break;
        case Kind::Label:
            DrawLabel(b, view, static_cast<Text&>(*item.what));
            break;
    }
}

void Gather(RenderWorld& world, const View& view, std::vector<Item>& items) {
    world.renderers.ForEach([&](Renderer& r) {
        Rect bounds;
        if (r.IsDying() || !r.WorldBounds(bounds) || !bounds.Overlaps(view.world)) return;
        Item item{SortingLayers::IndexOf(r.sortingLayer),
                  r.sortingOrder,
                  r.serial(),
                  Kind::Sprite,
                  &r,
                  SpriteMaskInteraction::None,
                  r.unlit};
        if (auto* sr = dynamic_cast<SpriteRenderer*>(&r)) {
            item.mask = sr->maskInteraction;
        } else if (auto* mr = dynamic_cast<MeshRenderer*>(&r)) {
            if (!mr->drawFill) return;
            item.kind = Kind::Mesh;
        } else if (dynamic_cast<ParticleSystem*>(&r)) {
            item.kind = Kind::Particles;
        } else {
            return;
        }
        items.push_back(item);
    });
    world.texts.ForEach([&](Text& t) {
        if (t.IsDying() || t.text.empty() || t.sceneObject().GetComponentInParent<Canvas>()) return;
        Vec2 at = t.transform().position().xy();
        float reach = LabelPixels(view, t) * (t.text.size() + 1) / view.pixelsPerUnit;
        if (!Rect::Centered(at, {2 * reach, 2 * reach}).Overlaps(view.world)) return;
        // Labels sort after everything else of equal layer and order: they name what they are on.
        items.push_back({SortingLayers::IndexOf(t.sortingLayer), t.sortingOrder, ~0ull, Kind::Label,
                         &t, t.maskInteraction});
    });
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.serial < b.serial;
    });
}

/// Clips a screen triangle to the picture (texture coordinates must stay inside 0..1) and
/// appends the pieces, with the screen position as texture coordinate.
void AddClipped(std::vector<SDL_Vertex>& out, const View& view, SDL_FPoint a, SDL_FPoint b,
                SDL_FPoint c) {
    std::vector<SDL_FPoint> poly{a, b, c}, next;
    auto clip = [&](auto inside, auto cross) {
        next.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            SDL_FPoint p = poly[i], q = poly[(i + 1) % poly.size()];
            bool pin = inside(p), qin = inside(q);
            if (pin) next.push_back(p);
            if (pin != qin) next.push_back(cross(p, q));
        }
        poly.swap(next);
    };
    auto along = [](SDL_FPoint p, SDL_FPoint q, float t) {
        return SDL_FPoint{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
    };
    const float W = static_cast<float>(view.width), H = static_cast<float>(view.height);
    clip([](SDL_FPoint p) { return p.x >= 0; },
         [&](SDL_FPoint p, SDL_FPoint q) { return along(p, q, p.x / (p.x - q.x)); });
    clip([&](SDL_FPoint p) { return p.x <= W; },
         [&](SDL_FPoint p, SDL_FPoint q) { return along(p, q, (W - p.x) / (q.x - p.x)); });
    clip([](SDL_FPoint p) { return p.y >= 0; },
         [&](SDL_FPoint p, SDL_FPoint q) { return along(p, q, p.y / (p.y - q.y)); });
    clip([&](SDL_FPoint p) { return p.y <= H; },
         [&](SDL_FPoint p, SDL_FPoint q) { return along(p, q, (H - p.y) / (q.y - p.y)); });
    auto vertex = [&](SDL_FPoint p) {
        return SDL_Vertex{p,
                          {255, 255, 255, 255},
                          {std::clamp(p.x / W, 0.f, 1.f), std::clamp(p.y / H, 0.f, 1.f)}};
    };
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        out.push_back(vertex(poly[0]));
        out.push_back(vertex(poly[i]));
        out.push_back(vertex(poly[i + 1]));
    }
}

/// Screen triangles of every sprite mask, cut to the picture.
std::vector<SDL_Vertex> MaskTriangles(RenderWorld& world, const View& view) {
    std::vector<SDL_Vertex> out;
    auto add = [&](Vec2 a, Vec2 b, Vec2 c) {
        AddClipped(out, view, view.ToScreen(a), view.ToScreen(b), view.ToScreen(c));
    };
    world.masks.ForEach([&](SpriteMask& m) {
        const Transform& t = m.transform();
        Vec2 h = m.size / 2;
        Vec2 c[4] = {t.TransformPoint({-h.x, h.y, 0}).xy(), t.TransformPoint({h.x, h.y, 0}).xy(),
                     t.TransformPoint({h.x, -h.y, 0}).xy(), t.TransformPoint({-h.x, -h.y, 0}).xy()};
        add(c[0], c[1], c[2]);
        add(c[0], c[2], c[3]);
    });
    world.renderers.ForEach([&](Renderer& r) {
        auto* mr = dynamic_cast<MeshRenderer*>(&r);
        if (!mr || !mr->isMask || mr->IsDying()) return;
        ForEachTriangle(*mr, [&](Vec2 a, Vec2 b, Vec2 c, Color, Color, Color) { add(a, b, c); });
    });
    return out;
}

bool InsideAny(const std::vector<SDL_Vertex>& masks, SDL_FPoint p) {
    auto cross = [](SDL_FPoint o, SDL_FPoint a, SDL_FPoint b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    for (size_t i = 0; i + 2 < masks.size(); i += 3) {
        const SDL_FPoint a = masks[i].position, b = masks[i + 1].position,
                         c = masks[i + 2].position;
        const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
        const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

/// A label shown inside masks waits for its anchor (its bot) to be inside one.
bool AnchorShows(const View& view, const Item& item, const std::vector<SDL_Vertex>& masks) {
    if (item.kind != Kind::Label) return true;
    const Text& t = static_cast<const Text&>(*item.what);
    return InsideAny(masks, view.ToScreen(t.transform().position().xy() + t.maskAnchor));
}

/// Draws a run of masked items: over a copy of the picture so far, then brought back only
/// inside (or outside) the masks. Every step copies pixels whole, so edges blend as usual.
void DrawMaskedRun(Backend& b, const View& view, RenderWorld& world, const Item* first,
                   const Item* last, std::vector<SDL_Vertex>& masks, bool& masksReady) {
    if (!masksReady) {
        masks = MaskTriangles(world, view);
        masksReady = true;
    }
    const bool inside = first->mask == SpriteMaskInteraction::VisibleInsideMask;
    if (masks.empty()) {
        if (!inside)
            for (const Item* it = first; it != last; ++it) Draw(b, view, *it);
        return;
    }
    SDL_Renderer* r = b.renderer;
    b.SetTarget(b.layerTarget);
    SDL_SetTextureBlendMode(b.worldTarget, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, b.worldTarget, nullptr, nullptr);
    for (const Item* it = first; it != last; ++it)
        if (!inside || AnchorShows(view, *it, masks)) Draw(b, view, *it);
    b.Flush();
    const int n = static_cast<int>(masks.size());
    if (inside) {
        b.SetTarget(b.worldTarget);
        SDL_SetTextureBlendMode(b.layerTarget, SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(r, b.layerTarget, masks.data(), n, nullptr, 0);
    } else {
        SDL_RenderGeometry(r, b.worldTarget, masks.data(), n, nullptr, 0);
        b.SetTarget(b.worldTarget);
        SDL_SetTextureBlendMode(b.layerTarget, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r, b.layerTarget, nullptr, nullptr);
    }
}

void DrawLight(Backend& b, const View& view, Light2D& light) {
    float R = light.outerRadius;
    Vec2 c = light.transform().position().xy();
    if (R <= 0 || light.intensity <= 0 || !Rect::Centered(c, {2 * R, 2 * R}).Overlaps(view.world))
        return;
    SDL_Texture* tex = b.LightTexture(light.innerRadius / R);
    // Intensities above 1 add the light again.
    for (float left = light.intensity; left > 1e-3f; left -= 1) {
        float k = std::min(1.f, left);
        SDL_Color col = ToSdl({light.color.r * k, light.color.g * k, light.color.b * k, 1});
        if (light.shadowMask == 0) {
            // A plain disc: one scaled copy, far cheaper than a fan on a software renderer.
            SDL_FPoint at = view.ToScreen(c);
            float r = R * view.pixelsPerUnit;
            b.QuadRect(tex, {at.x - r, at.y - r, 2 * r, 2 * r}, {0, 0, 1, 1}, col);
            continue;
        }
        const std::vector<Vec2>& outline = light.Outline();
        auto vertex = [&](Vec2 w) {
            return SDL_Vertex{view.ToScreen(w),
                              col,
                              {0.5f + (w.x - c.x) / (2 * R), 0.5f - (w.y - c.y) / (2 * R)}};
        };
        for (size_t i = 0; i < outline.size(); ++i)
            b.Triangle(tex, vertex(c), vertex(outline[i]),
                       vertex(outline[(i + 1) % outline.size()]));
    }
}

void DrawDarkness(Backend& b, const View& view, RenderWorld& world, const AmbientLight2D& ambient,
                  std::vector<SDL_Vertex>& masks, bool& masksReady) {
    SDL_Renderer* r = b.renderer;
    b.SetTarget(b.lightTarget);
    SDL_Color a = ToSdl(ambient.color);
    SDL_SetRenderDrawColor(r, a.r, a.g, a.b, 255);
    SDL_RenderClear(r);
    bool anyMasked = false;
    world.lights.ForEach([&](Light2D& l) {
        if (l.IsDying()) return;
        if (l.insideMaskOnly)
            anyMasked = true;
        else
            DrawLight(b, view, l);
    });
    b.Flush();
    if (anyMasked) {
        if (!masksReady) {
            masks = MaskTriangles(world, view);
            masksReady = true;
        }
        // Gathered on their own, then added to the darkness layer through the masks only.
        if (!masks.empty()) {
            b.SetTarget(b.layerTarget);
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
            world.lights.ForEach([&](Light2D& l) {
                if (!l.IsDying() && l.insideMaskOnly) DrawLight(b, view, l);
            });
            b.Flush();
            b.SetTarget(b.lightTarget);
            SDL_SetTextureBlendMode(b.layerTarget, SDL_BLENDMODE_ADD);
            SDL_RenderGeometry(r, b.layerTarget, masks.data(), static_cast<int>(masks.size()),
                               nullptr, 0);
        }
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_ADD);
    world.renderers.ForEach([&](Renderer& rr) {
        auto* mr = dynamic_cast<MeshRenderer*>(&rr);
        if (mr && mr->lightsDarkness && !mr->IsDying()) DrawMesh(b, view, *mr, mr->lightColor);
    });
    b.Flush();
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    b.SetTarget(b.worldTarget);
    SDL_SetTextureBlendMode(b.lightTarget, SDL_BLENDMODE_MOD);
    SDL_RenderCopy(r, b.lightTarget, nullptr, nullptr);
}

/// Draws items in order, each run of equal mask interaction at once.
void DrawItems(Backend& b, const View& view, RenderWorld& world, const Item* first,
               const Item* last, std::vector<SDL_Vertex>& masks, bool& masksReady) {
    for (const Item* i = first; i != last;) {
        const Item* j = i + 1;
        while (j != last && j->mask == i->mask) ++j;
        if (i->mask == SpriteMaskInteraction::None)
            for (const Item* k = i; k != j; ++k) Draw(b, view, *k);
        else
            DrawMaskedRun(b, view, world, i, j, masks, masksReady);
        i = j;
    }
}

}  // namespace

void DrawWorld(Backend& b, RenderWorld& world, Camera& camera) {
    const View view = MakeView(b, camera);
    SDL_Renderer* r = b.renderer;
    b.SetTarget(b.worldTarget);
    SDL_Color bg = ToSdl(camera.backgroundColor);
    SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(r);

    static thread_local std::vector<Item> items;
    items.clear();
    Gather(world, view, items);
    // What must read in the dark comes after the darkness layer, in its own sorting order.
    const Item* all = items.data();
    const Item* end = all + items.size();
    const Item* unlit = all + (std::stable_partition(items.begin(), items.end(),
                                                     [](const Item& it) { return !it.unlit; }) -
                               items.begin());
    std::vector<SDL_Vertex> masks;
    bool masksReady = false;
    DrawItems(b, view, world, all, unlit, masks, masksReady);
    b.Flush();
    if (AmbientLight2D* ambient =
            world.ambients.Find([](AmbientLight2D& a) { return !a.IsDying(); }))
        DrawDarkness(b, view, world, *ambient, masks, masksReady);
    if (unlit != end) {
        b.SetTarget(b.worldTarget);
        DrawItems(b, view, world, unlit, end, masks, masksReady);
        b.Flush();
    }

    b.SetTarget(nullptr);
    SDL_SetTextureBlendMode(b.worldTarget, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, b.worldTarget, nullptr, nullptr);
}

}  // namespace platform::sdl
