#include "player/Controller.h"

#include <cmath>

#include "EngineFixture.h"
#include "player/Rigidbody3D.h"

namespace {

using namespace testing_support;

class ControllerTest : public EngineTest {};

TEST_F(ControllerTest, AxesMoveTheBodyAtItsSpeedDiagonalsIncluded) {
    struct Case {
        std::vector<platform::Key> keys;
        platform::Vec3 perSecond;
    };
    const float d = 6 / std::sqrt(2.f);
    const Case cases[] = {
        {{platform::Key::D}, {6, 0, 0}},
        {{platform::Key::UpArrow}, {0, 0, 6}},
        {{platform::Key::A, platform::Key::S}, {-d, 0, -d}},
        {{}, {0, 0, 0}},
    };
    for (const Case& k : cases) {
        auto& o = platform::SceneObject::Create("Walker");
        o.AddComponent<game::Rigidbody3D>();
        o.AddComponent<game::Controller>();
        for (auto key : k.keys) platform::Input::PressKey(key);
        Step(1, 0.02);  // the keys are read
        platform::Vec3 from = o.transform().position();
        Step(50, 0.02);
        platform::Vec3 moved = o.transform().position() - from;
        EXPECT_NEAR(moved.x, k.perSecond.x, 0.02f);
        EXPECT_NEAR(moved.y, 0, 1e-5);
        EXPECT_NEAR(moved.z, k.perSecond.z, 0.02f);
        for (auto key : k.keys) platform::Input::ReleaseKey(key);
        platform::Destroy(o);
        Step(1, 0.02);
    }
}

}  // namespace
