// Interface layout: anchors, positions, sizes and scale on canvases of different screens.
#include "UiFixture.h"

using namespace platform;
using testing_support::UiTest;

TEST_F(UiTest, RectTransform_CanvasFitsTheReferenceResolutionOnAnyScreen) {
    struct Case {
        int w, h;
        float scale;
        Vec2 size;
    };
    const Case cases[] = {
        {540, 960, 0.5f, {1080, 1920}},
        {1080, 1920, 1, {1080, 1920}},
        {1080, 1080, 1080 / 1920.f, {1920, 1920}},  // square: height limits, canvas widens
        {540, 1200, 0.5f, {1080, 2400}},            // taller phone: canvas grows taller
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        EXPECT_FLOAT_EQ(Canvas::ScaleFactor(), c.scale) << c.w << "x" << c.h;
        EXPECT_NEAR(Canvas::Size().x, c.size.x, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(Canvas::Size().y, c.size.y, 0.01f) << c.w << "x" << c.h;
    }
}

TEST_F(UiTest, RectTransform_AnchorsPlaceElementsAgainstTheirParent) {
    struct Case {
        Vec2 at, position, size;
        Rect expected;
    };
    const Case cases[] = {
        {anchor::kCenter, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        {anchor::kTopLeft, {100, -50}, {200, 100}, {0, 1820, 200, 100}},
        {anchor::kBottomRight, {-60, 60}, {120, 120}, {960, 0, 120, 120}},
        {anchor::kTop, {0, -150}, {1000, 140}, {40, 1700, 1000, 140}},
    };
    for (const Case& c : cases) {
        auto& o = SceneObject::Create("e", canvas);
        o.AddComponent<RectTransform>().Set(c.at, c.position, c.size);
        EXPECT_EQ(RectTransform::CanvasRect(o), c.expected) << c.at.x << "," << c.at.y;
    }
}

TEST_F(UiTest, RectTransform_ChildrenFollowParentPositionAndScale) {
    auto& panel = Element("panel", {100, 0}, {400, 400});
    panel.transform().SetLocalScale({0.5f, 0.5f, 1});
    auto& child = SceneObject::Create("child", &panel);
    child.AddComponent<RectTransform>().Set(anchor::kTopRight, {-50, -50}, {100, 100});
    // Panel: 200 x 200 centred at (640, 960); the child sits in its top-right corner, halved.
    EXPECT_EQ(RectTransform::CanvasRect(panel), (Rect{540, 860, 200, 200}));
    EXPECT_EQ(RectTransform::CanvasRect(child), (Rect{690, 1010, 50, 50}));

    // An object without a RectTransform fills its parent, moved by its local position, the
    // way a list row shifts by (150, -50) per entry.
    auto& row = SceneObject::Create("row", &panel);
    row.transform().SetLocalPosition({150, -50, 0});
    EXPECT_EQ(RectTransform::CanvasRect(row), (Rect{615, 835, 200, 200}));
}

TEST_F(UiTest, RectTransform_StretchFillsTheParentLessInset) {
    auto& panel = Element("panel", {0, 0}, {400, 300});
    auto& fill = SceneObject::Create("fill", &panel);
    fill.AddComponent<RectTransform>().Stretch(10);
    EXPECT_EQ(RectTransform::CanvasRect(fill), (Rect{350, 820, 380, 280}));
}
