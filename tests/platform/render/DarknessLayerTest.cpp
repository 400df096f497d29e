// The darkness layer as a round uses it: lights that show only inside the view, what is drawn
// after the darkness at full brightness, and world labels that hide outside masks.
#include <functional>
#include <memory>

#include "EngineFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"

using namespace platform;
using testing_support::EngineTest;

namespace {

constexpr int kW = 270, kH = 480;
constexpr float kPixelsPerUnit = 48;  // 480 pixels over 2 x orthographic size 5

class DarknessLayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Camera::CreateMain(5).backgroundColor = Color::Black();
        renderer = &engine.GetOrAddSubsystem<SdlRenderer>();
        ASSERT_TRUE(renderer->OpenHeadless(kW, kH));
    }

    SpriteRenderer& Square(Vec2 at, Vec2 size, Color color, const char* layer = "Default") {
        auto& o = SceneObject::Create("square");
        o.transform().SetLocalPosition(at);
        auto& sr = o.AddComponent<SpriteRenderer>();
        sr.sprite = "square";
        sr.size = size;
        sr.color = color;
        sr.sortingLayer = layer;
        return sr;
    }
    /// A view over the left half of the picture: masks and lifts the darkness by `lift`.
    void View(float lift) {
        auto& o = SceneObject::Create("View");
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = {{-20, -20, 0}, {0, -20, 0}, {0, 20, 0}, {-20, 20, 0}};
        mesh->triangles = {0, 1, 2, 0, 2, 3};
        o.AddComponent<MeshFilter>().mesh = mesh;
        auto& mr = o.AddComponent<MeshRenderer>();
        mr.drawFill = false;
        mr.isMask = true;
        mr.lightsDarkness = true;
        mr.lightColor = {lift, lift, lift, 1};
    }
    static Rgba8 At(const Pixels& px, Vec2 world) {
        return px.at(kW / 2 + static_cast<int>(world.x * kPixelsPerUnit),
                     kH / 2 - static_cast<int>(world.y * kPixelsPerUnit));
    }
    /// Pixels of a world-space box (inside the picture) whose colour differs from `plain`.
    static int Differing(const Pixels& px, Vec2 centre, Vec2 size, Rgba8 plain) {
        int n = 0;
        for (int y = 0; y < static_cast<int>(size.y * kPixelsPerUnit); ++y)
            for (int x = 0; x < static_cast<int>(size.x * kPixelsPerUnit); ++x) {
                Vec2 w = centre - size / 2 + Vec2{x / kPixelsPerUnit, y / kPixelsPerUnit};
                const Rgba8 p = At(px, w);
                n += p.r == plain.r && p.g == plain.g && p.b == plain.b ? 0 : 1;
            }
        return n;
    }
    Pixels Shoot() {
        Step();
        return renderer->RenderNow();
    }

    SdlRenderer* renderer = nullptr;
};

}  // namespace

TEST_F(DarknessLayerTest, LightsInsideMasksOnly_LightNothingOutsideTheView) {
    Square({0, 0}, {20, 20}, Color::White());
    SceneObject::Create("Darkness").AddComponent<AmbientLight2D>().color = {0.1f, 0.1f, 0.1f, 1};
    View(0.2f);
    struct Case {
        Vec2 at;
        bool insideMaskOnly;
        bool lit;
    };
    const Case cases[] = {
        {{-2, 2}, true, true},      // in the view
        {{2, 2}, true, false},      // out of the view: nothing
        {{2, -2.5f}, false, true},  // an ordinary light shows anywhere
    };
    for (const Case& c : cases) {
        auto& lamp = SceneObject::Create("Lamp");
        lamp.transform().SetLocalPosition(c.at);
        auto& light = lamp.AddComponent<Light2D>();
        light.outerRadius = 1;
        light.innerRadius = 0.5f;
        light.insideMaskOnly = c.insideMaskOnly;
    }
    Pixels px = Shoot();
    for (const Case& c : cases) {
        const int grey = At(px, c.at).r;
        const int base = c.at.x < 0 ? 77 : 26;  // 0.3 in the view, the ambient 0.1 outside
        if (c.lit) {
            EXPECT_GT(grey, 240) << c.at.x << "," << c.at.y;
        } else {
            EXPECT_NEAR(grey, base, 3) << c.at.x << "," << c.at.y;
        }
    }
    EXPECT_NEAR(At(px, {-2, -2}).r, 77, 3) << "the view's own lift";
    EXPECT_NEAR(At(px, {-2, 3.8f}).r, 77, 3) << "the masked light ends at its radius";
}

TEST_F(DarknessLayerTest, UnlitRenderers_DrawAfterTheDarknessAtFullBrightness) {
    Square({0, 0}, {20, 20}, Color::White(), "Floor");
    SceneObject::Create("Darkness").AddComponent<AmbientLight2D>().color = {0.1f, 0.1f, 0.1f, 1};
    Square({2, 2}, {1, 1}, {1, 0, 0, 1}, "Effects");
    Square({2, -2}, {1, 1}, {1, 0, 0, 1}, "Effects").unlit = true;
    // Half transparent and unlit: blends over the darkened picture below it.
    Square({2, 0}, {1, 1}, {1, 0, 0, 0.5f}, "Effects").unlit = true;
    // Unlit things keep their order among themselves.
    Square({-2, -2}, {1, 1}, {0, 0, 1, 1}, "Effects").unlit = true;
    Square({-2, -2}, {0.5f, 0.5f}, {0, 1, 0, 1}, "Floor").unlit = true;
    Pixels px = Shoot();
    EXPECT_NEAR(At(px, {2, 2}).r, 26, 3) << "darkened as usual";
    EXPECT_GT(At(px, {2, -2}).r, 250);
    EXPECT_EQ(At(px, {2, -2}).g, 0);
    EXPECT_NEAR(At(px, {2, 0}).r, 140, 4) << "half red over 0.1 grey";
    EXPECT_GT(At(px, {-2, -2}).b, 250) << "the later layer covers";
    EXPECT_NEAR(At(px, {3.5f, 3.5f}).r, 26, 3);
}

TEST_F(DarknessLayerTest, WorldLabelsInsideMasks_DrawNoPixelOutsideThem) {
    View(0);
    auto label = [](Vec2 at) -> Text& {
        auto& o = SceneObject::Create("Name");
        o.transform().SetLocalPosition(at);
        auto& t = o.AddComponent<Text>();
        t.text = "WWWW";
        t.fontSize = 60;
        t.maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
        return t;
    };
    label({-1.4f, 1});
    label({1.4f, 1});
    Text& plain = label({1.4f, -1});
    plain.maskInteraction = SpriteMaskInteraction::None;
    // Inside the view, but naming something outside it.
    label({-1.4f, -3}).maskAnchor = {2.8f, 0};
    Pixels px = Shoot();
    const Rgba8 black = At(px, {0.5f, 4});
    EXPECT_GT(Differing(px, {-1.4f, 1}, {2.6f, 1}, black), 50) << "inside the view";
    EXPECT_EQ(Differing(px, {1.4f, 1}, {2.6f, 1.5f}, black), 0) << "outside: not one pixel";
    EXPECT_GT(Differing(px, {1.4f, -1}, {2.6f, 1}, black), 50) << "no mask interaction";
    EXPECT_EQ(Differing(px, {-1.4f, -3}, {2.6f, 1.5f}, black), 0) << "its anchor is outside";
}
