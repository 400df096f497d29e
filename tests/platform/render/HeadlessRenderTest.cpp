// The off-screen backend: tiny scenes drawn to PNG files and checked pixel region by pixel
// region (whole-file comparisons would break on the GL renderer's different edges).
#include <cstdio>
#include <filesystem>
#include <functional>

#include "EngineFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;
using testing_support::EngineTest;

namespace {

constexpr int kW = 270, kH = 480;     // a quarter of the reference resolution
constexpr float kPixelsPerUnit = 48;  // 480 pixels over 2 x orthographic size 5
const Color kBackground = Color::Hex(0x202020);

bool IsRed(Rgba8 p) {
    return p.r > 200 && p.g < 50 && p.b < 50;
}
bool IsBlue(Rgba8 p) {
    return p.b > 200 && p.r < 50 && p.g < 50;
}
bool IsGreen(Rgba8 p) {
    return p.g > 200 && p.r < 50 && p.b < 50;
}
bool IsBackground(Rgba8 p) {
    return p.r == 0x20 && p.g == 0x20 && p.b == 0x20;
}

/// Share of the pixels of a region (top-left origin, pixels) that satisfy `pred`.
double Share(const Pixels& px, int x0, int y0, int w, int h,
             const std::function<bool(Rgba8)>& pred) {
    int hits = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) hits += pred(px.at(x, y)) ? 1 : 0;
    return static_cast<double>(hits) / (w * h);
}

class HeadlessRenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        camera = &Camera::CreateMain(5);
        camera->backgroundColor = kBackground;
        renderer = &engine.GetOrAddSubsystem<SdlRenderer>();
        ASSERT_TRUE(renderer->OpenHeadless(kW, kH));
    }
    void TearDown() override { std::filesystem::remove(path); }

    SpriteRenderer& Square(Vec2 at, Color color, std::string layer = "Default", int order = 0) {
        auto& o = SceneObject::Create("square");
        o.transform().SetLocalPosition(at);
        auto& sr = o.AddComponent<SpriteRenderer>();
        sr.sprite = "square";
        sr.color = color;
        sr.sortingLayer = std::move(layer);
        sr.sortingOrder = order;
        return sr;
    }
    /// Steps one frame with a screenshot requested, then reads the PNG back.
    Pixels Shoot() {
        renderer->RequestScreenshot(path.string());
        Step();
        EXPECT_EQ(renderer->screenshotError(), "");
        std::string error;
        Pixels px = Pixels::LoadPng(path.string(), &error);
        EXPECT_FALSE(px.empty()) << error;
        EXPECT_EQ(px.width(), kW);
        EXPECT_EQ(px.height(), kH);
        return px;
    }
    /// Pixel region of a world-space square of side `size` centred at `at`, shrunk by a margin.
    static std::array<int, 4> Region(Vec2 at, float size, int margin = 3) {
        float s = size * kPixelsPerUnit;
        int x = static_cast<int>(kW / 2 + at.x * kPixelsPerUnit - s / 2) + margin;
        int y = static_cast<int>(kH / 2 - at.y * kPixelsPerUnit - s / 2) + margin;
        int n = static_cast<int>(s) - 2 * margin;
        return {x, y, n, n};
    }

    Camera* camera = nullptr;
    SdlRenderer* renderer = nullptr;
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("mazerace-shot-" + std::to_string(::getpid()) + ".png");
};

}  // namespace

TEST_F(HeadlessRenderTest, HeadlessRender_RedSpriteAtTheOriginLandsInTheCentre) {
    Square({0, 0}, {1, 0, 0, 1});
    Pixels px = Shoot();
    auto [x, y, w, h] = Region({0, 0}, 1);
    EXPECT_EQ(Share(px, x, y, w, h, IsRed), 1.0);
    EXPECT_EQ(Share(px, 0, 0, 40, 40, IsBackground), 1.0);
    EXPECT_EQ(Share(px, kW - 40, kH - 40, 40, 40, IsBackground), 1.0);
    // Nothing red beyond half a unit (24 pixels) around the centre.
    EXPECT_EQ(Share(px, kW / 2 + 30, kH / 2 - 10, 20, 20, IsRed), 0.0);
}

TEST_F(HeadlessRenderTest, HeadlessRender_SortingLayerThenOrderThenCreationDecideWhatCovers) {
    struct Case {
        const char* what;
        std::string redLayer;
        int redOrder;
        std::string blueLayer;
        int blueOrder;
        bool redCreatedFirst;
        bool redOnTop;
    };
    const Case cases[] = {
        {"higher layer over lower", "Player", 0, "Floor", 0, false, true},
        {"lower layer under higher, whatever the order", "Floor", 50, "Player", -50, true, false},
        {"same layer: higher order on top", "Default", 2, "Default", 1, true, true},
        {"same layer and order: later on top", "Default", 0, "Default", 0, true, false},
    };
    for (const Case& c : cases) {
        SpriteRenderer* red = nullptr;
        SpriteRenderer* blue = nullptr;
        if (c.redCreatedFirst) red = &Square({0, 0}, {1, 0, 0, 1}, c.redLayer, c.redOrder);
        blue = &Square({0, 0}, {0, 0, 1, 1}, c.blueLayer, c.blueOrder);
        if (!red) red = &Square({0, 0}, {1, 0, 0, 1}, c.redLayer, c.redOrder);
        Pixels px = Shoot();
        auto [x, y, w, h] = Region({0, 0}, 1);
        EXPECT_EQ(Share(px, x, y, w, h, c.redOnTop ? IsRed : IsBlue), 1.0) << c.what;
        Destroy(red->sceneObject());
        Destroy(blue->sceneObject());
        Step();
    }
}

TEST_F(HeadlessRenderTest, HeadlessRender_TurnedSpritesFaceTheirUpAxis) {
    // The arrow picture points up: a wide head, a thin shaft. Beside the head it is lit, beside
    // the shaft it is not, on whichever side the object's up axis points.
    struct Case {
        float rotation;
        Vec2 up;
    };
    const Case cases[] = {{0, {0, 1}}, {-90, {1, 0}}, {180, {0, -1}}, {90, {-1, 0}}};
    for (const Case& c : cases) {
        SpriteRenderer& arrow = Square({0, 0}, {1, 1, 1, 1});
        arrow.sprite = "arrow";
        arrow.size = {2, 2};
        arrow.transform().SetRotationZ(c.rotation);
        Pixels px = Shoot();
        Vec2 side{c.up.y, -c.up.x};
        auto lit = [](Rgba8 p) { return p.r > 200; };
        for (float s : {-1.f, 1.f}) {
            auto [hx, hy, hw, hh] = Region(c.up * 0.3f + side * (0.3f * s), 0.1f, 0);
            auto [tx, ty, tw, th] = Region(c.up * -0.5f + side * (0.3f * s), 0.1f, 0);
            EXPECT_EQ(Share(px, hx, hy, hw, hh, lit), 1.0) << c.rotation;
            EXPECT_EQ(Share(px, tx, ty, tw, th, lit), 0.0) << c.rotation;
        }
        Destroy(arrow.sceneObject());
        Step();
    }
}

TEST_F(HeadlessRenderTest, HeadlessRender_CroppedSpriteDrawsOnlyItsKeptPart) {
    struct Case {
        const char* what;
        Vec2 cropMin, cropMax;
        bool flipX;
        bool topLeft, topRight, bottomRight;  // which quarters of a 2 x 2 square show
    };
    const Case cases[] = {
        {"whole", {0, 0}, {1, 1}, false, true, true, true},
        {"right half", {0.5f, 0}, {1, 1}, false, false, true, true},
        {"right half, flipped", {0.5f, 0}, {1, 1}, true, false, true, true},
        {"top half", {0, 0.5f}, {1, 1}, false, true, true, false},
        {"nothing", {0.7f, 0}, {0.3f, 1}, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteRenderer& sq = Square({0, 0}, {1, 0, 0, 1});
        sq.size = {2, 2};
        sq.cropMin = c.cropMin;
        sq.cropMax = c.cropMax;
        sq.flipX = c.flipX;
        Pixels px = Shoot();
        auto shows = [&](Vec2 at) {
            auto [x, y, w, h] = Region(at, 0.6f);
            return Share(px, x, y, w, h, IsRed) == 1.0;
        };
        EXPECT_EQ(shows({-0.5f, 0.5f}), c.topLeft);
        EXPECT_EQ(shows({0.5f, 0.5f}), c.topRight);
        EXPECT_EQ(shows({0.5f, -0.5f}), c.bottomRight);
        Destroy(sq.sceneObject());
        Step();
    }
}

TEST_F(HeadlessRenderTest, HeadlessRender_MeshTriangleCoversItsPixels) {
    auto& o = SceneObject::Create("tri");
    o.transform().SetLocalPosition({-1, -1, 0});
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {9, 9, 0}};
    mesh->triangles = {0, 1, 2, 0, 3, 7};  // the second names a missing vertex: skipped
    o.AddComponent<MeshFilter>().mesh = mesh;
    o.AddComponent<MeshRenderer>().color = {0, 1, 0, 1};
    Pixels px = Shoot();
    for (Vec2 inside : {Vec2{-0.5f, -0.5f}, Vec2{1.2f, -0.6f}, Vec2{-0.6f, 1.2f}}) {
        auto [x, y, w, h] = Region(inside, 0.4f, 0);
        EXPECT_EQ(Share(px, x, y, w, h, IsGreen), 1.0) << inside.x << "," << inside.y;
    }
    for (Vec2 outside : {Vec2{1.2f, 1.2f}, Vec2{-1.5f, 0}, Vec2{0, -1.5f}}) {
        auto [x, y, w, h] = Region(outside, 0.4f, 0);
        EXPECT_EQ(Share(px, x, y, w, h, IsBackground), 1.0) << outside.x << "," << outside.y;
    }
}

TEST_F(HeadlessRenderTest, HeadlessRender_TextDrawsInsideItsRect) {
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& label = SceneObject::Create("label", &canvas);
    label.AddComponent<RectTransform>().Set(anchor::kTopLeft, {300, -100}, {600, 200});
    auto& text = label.AddComponent<Text>();
    text.text = "Maze";
    text.fontSize = 120;
    text.color = {1, 1, 1, 1};
    Pixels px = Shoot();
    // Canvas scale 0.25: the rect is x 0..150, y 0..50 pixels from the top-left.
    auto lit = [](Rgba8 p) { return p.r > 128 && p.g > 128 && p.b > 128; };
    double inRect = Share(px, 0, 0, 150, 50, lit);
    EXPECT_GT(inRect, 0.05);
    EXPECT_LT(inRect, 0.7);  // glyphs, not a filled box
    EXPECT_EQ(Share(px, 0, 60, kW, 100, lit), 0.0);
}

TEST_F(HeadlessRenderTest, HeadlessRender_WorldLabelDrawsAtItsObject) {
    auto& o = SceneObject::Create("nick");
    o.transform().SetLocalPosition({0, 2, 0});
    auto& t = o.AddComponent<Text>();
    t.text = "Bot";
    t.fontSize = 60;  // 0.6 units: 29 pixels high
    Pixels px = Shoot();
    auto lit = [](Rgba8 p) { return p.r > 128; };
    EXPECT_GT(Share(px, kW / 2 - 30, kH / 2 - 96 - 14, 60, 28, lit), 0.05);
    EXPECT_EQ(Share(px, 0, kH / 2, kW, 100, lit), 0.0);
}

TEST_F(HeadlessRenderTest, HeadlessRender_MaskedSpritesShowOnlyInsideOrOutsideMasks) {
    // Every mask covers x < 0 of the middle band; two reach far off the picture.
    struct Case {
        const char* what;
        bool mesh;
        Vec2 centre, size;
    };
    const Case cases[] = {
        {"sprite mask in view", false, {-1, 0}, {2, 4}},
        {"sprite mask reaching off the picture", false, {-50, 0}, {100, 40}},
        {"mesh marked as a mask", true, {-25, 0}, {50, 4}},
    };
    SpriteRenderer& inside = Square({0, 1}, {1, 0, 0, 1});
    inside.size = {2, 1};  // x -1..1
    inside.maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    SpriteRenderer& outside = Square({0, -1}, {0, 0, 1, 1});
    outside.size = {2, 1};
    outside.maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    for (const Case& c : cases) {
        auto& m = SceneObject::Create("mask");
        m.transform().SetLocalPosition(c.centre);
        if (c.mesh) {
            auto mesh = std::make_shared<Mesh>();
            Vec2 h = c.size / 2;
            mesh->vertices = {{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}};
            mesh->triangles = {0, 1, 2, 0, 2, 3};
            m.AddComponent<MeshFilter>().mesh = mesh;
            auto& mr = m.AddComponent<MeshRenderer>();
            mr.isMask = true;
            mr.drawFill = false;
        } else {
            m.AddComponent<SpriteMask>().size = c.size;
        }
        Pixels px = Shoot();
        auto share = [&](Vec2 at, const std::function<bool(Rgba8)>& pred) {
            auto [x, y, w, h] = Region(at, 0.8f, 0);
            return Share(px, x, y, w, h, pred);
        };
        EXPECT_EQ(share({-0.5f, 1}, IsRed), 1.0) << c.what;
        EXPECT_EQ(share({0.5f, 1}, IsBackground), 1.0) << c.what;
        EXPECT_EQ(share({-0.5f, -1}, IsBackground), 1.0) << c.what;
        EXPECT_EQ(share({0.5f, -1}, IsBlue), 1.0) << c.what;
        Destroy(m);
        Step();
    }
    // With no mask at all, inside-mask sprites hide and outside-mask sprites show whole.
    Pixels px = Shoot();
    auto [x, y, w, h] = Region({-0.5f, 1}, 0.8f, 0);
    EXPECT_EQ(Share(px, x, y, w, h, IsBackground), 1.0);
    auto [bx, by, bw, bh] = Region({-0.5f, -1}, 0.8f, 0);
    EXPECT_EQ(Share(px, bx, by, bw, bh, IsBlue), 1.0);
}

TEST_F(HeadlessRenderTest, HeadlessRender_DarknessIsLiftedByLightsAndLightingMeshes) {
    SpriteRenderer& floor = Square({0, 0}, Color::White());
    floor.size = {20, 20};
    SceneObject::Create("dark").AddComponent<AmbientLight2D>().color = {0.1f, 0.1f, 0.1f, 1};
    auto& lamp = SceneObject::Create("lamp");
    lamp.transform().SetLocalPosition({0, 2, 0});
    auto& light = lamp.AddComponent<Light2D>();
    light.outerRadius = 1.5f;
    light.innerRadius = 0.5f;
    auto& cone = SceneObject::Create("cone");
    cone.transform().SetLocalPosition({0, -3, 0});
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    cone.AddComponent<MeshFilter>().mesh = mesh;
    auto& mr = cone.AddComponent<MeshRenderer>();
    mr.drawFill = false;
    mr.lightsDarkness = true;
    mr.lightColor = {0.5f, 0.5f, 0.5f, 1};
    Pixels px = Shoot();
    auto grey = [&](Vec2 at) {
        return px
            .at(kW / 2 + static_cast<int>(at.x * kPixelsPerUnit),
                kH / 2 - static_cast<int>(at.y * kPixelsPerUnit))
            .r;
    };
    EXPECT_NEAR(grey({2.5f, 0}), 26, 3);  // ambient only: 0.1 of white
    EXPECT_GT(grey({0, 2}), 240);         // at the lamp: full light
    EXPECT_NEAR(grey({0, -3}), 153, 4);   // the lighting mesh: 0.1 + 0.5
    EXPECT_LT(grey({0, 3.4f}), 60);       // near the lamp's edge: almost dark again
}

TEST_F(HeadlessRenderTest, HeadlessRender_ImageFillsShowPartOfTheImage) {
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    struct Case {
        FillMethod method;
        bool fromEnd;
        Vec2 litPoint, darkPoint;  // pixels of the 100 x 100 picture area
    };
    const Case cases[] = {
        {FillMethod::Horizontal, false, {20, 50}, {80, 50}},
        {FillMethod::Horizontal, true, {80, 50}, {20, 50}},
        {FillMethod::Vertical, false, {50, 80}, {50, 20}},   // from the bottom
        {FillMethod::Radial360, false, {80, 40}, {20, 40}},  // clockwise from the top: right half
        {FillMethod::Radial360, true, {20, 40}, {80, 40}},
    };
    for (const Case& c : cases) {
        auto& o = SceneObject::Create("image", &canvas);
        o.AddComponent<RectTransform>().Set(anchor::kTopLeft, {200, -200}, {400, 400});
        auto& img = o.AddComponent<Image>();
        img.color = {1, 0, 0, 1};
        img.fillMethod = c.method;
        img.fillFromEnd = c.fromEnd;
        img.fillAmount = 0.5f;
        Pixels px = Shoot();
        Rgba8 lit = px.at(static_cast<int>(c.litPoint.x), static_cast<int>(c.litPoint.y));
        Rgba8 dark = px.at(static_cast<int>(c.darkPoint.x), static_cast<int>(c.darkPoint.y));
        EXPECT_TRUE(IsRed(lit)) << static_cast<int>(c.method) << c.fromEnd;
        EXPECT_TRUE(IsBackground(dark)) << static_cast<int>(c.method) << c.fromEnd;
        Destroy(o);
        Step();
    }
}

TEST_F(HeadlessRenderTest, HeadlessRender_NeighbouringPiecesMeetWithoutSeams) {
    // Floor tiles side by side seen from a camera between pixels, and a stretched button
    // drawn in nine pieces: no column of background may show through between the pieces.
    for (int i = -3; i < 3; ++i) Square({i + 0.5f, 2}, {1, 0, 0, 1}).size = {1, 0.5f};
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& b = SceneObject::Create("button", &canvas);
    auto& rect = b.AddComponent<RectTransform>();
    b.AddComponent<Button>().color = {0, 0, 1, 1};
    const int floorRow = kH / 2 - 2 * static_cast<int>(kPixelsPerUnit);
    const int buttonRow = kH / 2 + 75;  // 300 canvas units below the centre at scale 0.25
    for (int k = 0; k < 12; ++k) {
        float frac = k / 12.f;
        camera->transform().SetLocalPosition({frac / kPixelsPerUnit, 0, -10});
        rect.Set(anchor::kCenter, {frac * 4, -300}, {840 + 1.7f * k, 151});
        Pixels px = Shoot();
        EXPECT_EQ(Share(px, kW / 2 - 130, floorRow, 260, 1, IsRed), 1.0) << k;
        EXPECT_EQ(Share(px, kW / 2 - 90, buttonRow, 180, 1, IsBlue), 1.0) << k;
    }
}

TEST_F(HeadlessRenderTest, HeadlessRender_NothingIsDrawnWithoutARequestAndBadPathsReport) {
    Square({0, 0}, {1, 0, 0, 1});
    Step(3);
    EXPECT_FALSE(std::filesystem::exists(path));
    renderer->RequestScreenshot("/no/such/folder/shot.png");
    Step();
    EXPECT_FALSE(renderer->screenshotPending());
    EXPECT_NE(renderer->screenshotError(), "");
}
