// The zone's border: a line of one width along the zone's edge, whatever its scale.
#include <algorithm>

#include "EngineFixture.h"
#include "maze/ZoneEdge.h"

using namespace platform;
using game::ZoneEdge;
using testing_support::EngineTest;

TEST_F(EngineTest, ZoneEdge_LinesKeepTheirWidthOnTheEdgeAtEveryScale) {
    SceneObject& zone = SceneObject::Create("RedSquare");
    SceneObject& obj = SceneObject::Create("Zone Edge");
    auto& edge = obj.AddComponent<ZoneEdge>();
    edge.zone = zone;
    edge.width = 0.2f;
    for (int i = 0; i < 4; ++i) {
        edge.lines[i] = SceneObject::Create("Line", &obj).AddComponent<SpriteRenderer>();
        edge.shades[i] = SceneObject::Create("Shade", &obj).AddComponent<SpriteRenderer>();
    }
    for (float scale : {96.f, 32.f, 4.f, 0.3f}) {
        SCOPED_TRACE(scale);
        zone.transform().SetLocalScale({scale, scale, 1});
        Step();
        const float half = scale / 2;
        const float w = std::min(0.2f, half);
        // Left, right, top, bottom: each line inside the edge, as wide as asked.
        EXPECT_NEAR(edge.lines[0]->transform().position().x, -half + w / 2, 1e-4);
        EXPECT_NEAR(edge.lines[1]->transform().position().x, half - w / 2, 1e-4);
        EXPECT_NEAR(edge.lines[2]->transform().position().y, half - w / 2, 1e-4);
        EXPECT_NEAR(edge.lines[3]->transform().position().y, -half + w / 2, 1e-4);
        EXPECT_EQ(edge.lines[0]->size, (Vec2{w, scale}));
        EXPECT_EQ(edge.lines[2]->size, (Vec2{scale, w}));
        // The tint starts right at the edge, outside.
        const Vec3 shade = edge.shades[1]->transform().position();
        EXPECT_NEAR(shade.x - edge.shades[1]->size.x / 2, half, 1e-3);
    }
}
