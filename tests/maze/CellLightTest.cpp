// Lamps placed to suit a cell's final walls, and their shapes frozen.
#include <string>

#include "EngineFixture.h"
#include "maze/CellLight.h"
#include "maze/CellScript.h"
#include "maze/LightController.h"
#include "platform/render/Light2D.h"

using namespace platform;
using game::CellLight;
using game::CellScript;
using testing_support::EngineTest;

namespace {

struct Walls {
    bool up, right, down, left;
};

std::string Name(Walls w) {
    std::string s;
    if (w.up) s += "up ";
    if (w.right) s += "right ";
    if (w.down) s += "down ";
    if (w.left) s += "left";
    return s.empty() ? "no walls" : s;
}

/// Every pattern of four walls, in binary order.
Walls Pattern(int bits) {
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
}

class CellLightTest : public EngineTest {
protected:
    CellLight& MakeLamp(Walls w, CellLight::myEnum type, Vec3 position, float rotation) {
        SceneObject& root = SceneObject::Create("Cell");
        auto& cell = root.AddComponent<CellScript>();
        cell.up = w.up;
        cell.right = w.right;
        cell.down = w.down;
        cell.left = w.left;
        SceneObject& lampObj = SceneObject::Create("Lamp", &root);
        lampObj.transform().SetLocalPosition(position);
        lampObj.transform().SetLocalRotationZ(rotation);
        auto& lamp = lampObj.AddComponent<CellLight>();
        lamp.cell = cell;
        lamp.lightType = type;
        return lamp;
    }
};

}  // namespace

TEST_F(CellLightTest, CellLight_CornerLampTakesTheCornerOfTwoAdjacentWalls) {
    const Vec3 designed{-0.6f, 0.6f, 0.25f};  // the up-left corner
    for (int bits = 0; bits < 16; ++bits) {
        const Walls w = Pattern(bits);
        SCOPED_TRACE(Name(w));
        CellLight& lamp = MakeLamp(w, CellLight::myEnum::Corner, designed, 0);
        lamp.ActivateLight();
        bool on = true;
        Vec3 want = designed;
        const int count = w.up + w.right + w.down + w.left;
        if (count == 2 && w.up && w.left)
            want = {-0.6f, 0.6f, 0.25f};
        else if (count == 2 && w.up && w.right)
            want = {0.6f, 0.6f, 0.25f};
        else if (count == 2 && w.down && w.right)
            want = {0.6f, -0.6f, 0.25f};
        else if (count == 2 && w.down && w.left)
            want = {-0.6f, -0.6f, 0.25f};
        else
            on = false;  // corridors, dead ends, crossings, closed cells
        EXPECT_EQ(lamp.sceneObject().activeSelf(), on);
        EXPECT_EQ(lamp.transform().localPosition(), want);
        // The copied flags are the cell's.
        EXPECT_EQ(lamp.up, w.up);
        EXPECT_EQ(lamp.right, w.right);
        EXPECT_EQ(lamp.down, w.down);
        EXPECT_EQ(lamp.left, w.left);
    }
}

TEST_F(CellLightTest, CellLight_CorridorLampFollowsStraightCorridors) {
    for (int bits = 0; bits < 16; ++bits) {
        const Walls w = Pattern(bits);
        SCOPED_TRACE(Name(w));
        CellLight& lamp = MakeLamp(w, CellLight::myEnum::Corridor, {0.1f, 0, 0}, 5);
        lamp.ActivateLight();
        const bool vertical = w.left && w.right && !w.up && !w.down;
        const bool horizontal = w.up && w.down && !w.left && !w.right;
        EXPECT_EQ(lamp.sceneObject().activeSelf(), vertical || horizontal);
        EXPECT_FLOAT_EQ(lamp.transform().localEulerAngles().z, horizontal ? 95 : 5);
        EXPECT_EQ(lamp.transform().localPosition(), Vec3(0.1f, 0, 0))
            << "a corridor lamp never moves";
    }
}

TEST_F(CellLightTest, CellLight_FlagsAreReadWhenActivatedNotBefore) {
    CellLight& lamp = MakeLamp({true, true, true, true}, CellLight::myEnum::Corner, {-1, 1, 0}, 0);
    lamp.cell->down = false;
    lamp.cell->right = false;
    lamp.ActivateLight();
    EXPECT_TRUE(lamp.sceneObject().activeSelf());
    EXPECT_EQ(lamp.transform().localPosition(), Vec3(-1, 1, 0));
}

TEST_F(EngineTest, LightController_TurnFreezesEveryListedLight) {
    auto& lights = SceneObject::Create("Lights").AddComponent<game::LightController>();
    auto& a = SceneObject::Create("A").AddComponent<Light2D>();
    auto& b = SceneObject::Create("B").AddComponent<Light2D>();
    auto& unlisted = SceneObject::Create("C").AddComponent<Light2D>();
    SceneObject& noLight = SceneObject::Create("D");
    lights.lightObjects = {a.sceneObject(), noLight, b.sceneObject(), nullptr};
    lights.Turn();
    EXPECT_TRUE(a.computeOnce);
    EXPECT_TRUE(b.computeOnce);
    EXPECT_FALSE(unlisted.computeOnce);
}
