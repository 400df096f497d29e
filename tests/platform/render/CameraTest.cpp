// The orthographic camera: screen and world points, the view rectangle, the main camera.
#include "EngineFixture.h"
#include "platform/render/Camera.h"

using namespace platform;
using testing_support::EngineTest;

namespace {
Camera& MakeCamera(Vec3 at, float size, const char* tag = "MainCamera") {
    auto& o = SceneObject::Create("camera");
    o.tag = tag;
    o.transform().SetLocalPosition(at);
    auto& c = o.AddComponent<Camera>();
    c.orthographicSize = size;
    return c;
}
}  // namespace

TEST_F(EngineTest, Camera_ScreenToWorldPoint) {
    Camera& cam = MakeCamera({3, -2, -10}, 5);  // 540 x 960: 96 pixels per unit
    struct Case {
        Vec3 screen;
        Vec3 world;
    };
    const Case cases[] = {
        {{270, 480, 0}, {3, -2, -10}},    // the window centre is the camera position
        {{0, 0, 0}, {0.1875f, -7, -10}},  // lower-left corner
        {{540, 960, 0}, {5.8125f, 3, -10}},
        {{366, 480, 10}, {4, -2, 0}},  // z is a distance in front of the camera
    };
    for (const Case& c : cases) {
        Vec3 w = cam.ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        EXPECT_NEAR(w.z, c.world.z, 1e-4f);
        Vec3 back = cam.WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
    }
}

TEST_F(EngineTest, Camera_OrthographicSizeIsHalfTheViewHeight) {
    Camera& cam = MakeCamera({1, 1, -10}, 4);
    Screen::SetSize(600, 800);
    EXPECT_EQ(cam.viewRect(), Rect::Centered({1, 1}, {6, 8}));
    cam.orthographicSize = 2;
    EXPECT_EQ(cam.viewRect(), Rect::Centered({1, 1}, {3, 4}));
}

TEST_F(EngineTest, Camera_MainIsTheTaggedOneElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& other = MakeCamera({}, 5, "Untagged");
    EXPECT_EQ(Camera::main(), &other);
    Camera& main = MakeCamera({}, 5);
    EXPECT_EQ(Camera::main(), &main);
    main.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &other);
    Destroy(other.sceneObject());
    Step();
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(EngineTest, Camera_CreateMainMakesTheMainCameraInFrontOfThePlane) {
    Camera& other = MakeCamera({}, 5, "Untagged");
    auto& holder = SceneObject::Create("holder");
    holder.transform().SetLocalPosition({4, 2, 0});
    Camera& main = Camera::CreateMain(7, &holder);
    EXPECT_EQ(Camera::main(), &main);
    EXPECT_NE(Camera::main(), &other);
    EXPECT_EQ(main.sceneObject().name, "Main Camera");
    EXPECT_EQ(main.sceneObject().transform().parent(), &holder.transform());
    EXPECT_EQ(main.transform().position(), Vec3(4, 2, -10));
    EXPECT_FLOAT_EQ(main.orthographicSize, 7);
}
