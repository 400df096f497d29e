// Light outlines kept once computed, meshes, sorting layers.
#include "EngineFixture.h"
#include "platform/render/Light2D.h"
#include "platform/render/Mesh.h"
#include "platform/render/SortingLayers.h"

using namespace platform;
using testing_support::EngineTest;

TEST_F(EngineTest, Light2D_ComputeOnceKeepsTheFirstOutline) {
    auto& o = SceneObject::Create("lamp");
    auto& light = o.AddComponent<Light2D>();
    light.outerRadius = 2;
    light.shadowRays = 16;
    ASSERT_EQ(light.Outline().size(), 16u);
    EXPECT_NEAR(light.Outline()[0].x, 2, 1e-5f);
    o.transform().SetLocalPosition({5, 0, 0});
    EXPECT_NEAR(light.Outline()[0].x, 7, 1e-5f);  // follows its object

    light.computeOnce = true;
    EXPECT_NEAR(light.Outline()[0].x, 7, 1e-5f);  // computed once, here
    o.transform().SetLocalPosition({9, 0, 0});
    EXPECT_NEAR(light.Outline()[0].x, 7, 1e-5f);  // and kept
    light.computeOnce = false;
    EXPECT_NEAR(light.Outline()[0].x, 11, 1e-5f);
}

TEST(Mesh, ClearNormalsAndBounds) {
    Mesh m;
    m.name = "View Mesh";
    Rect b;
    EXPECT_FALSE(m.Bounds(b));
    m.vertices = {{0, 0, 0}, {2, -1, 0}, {-1, 3, 0}};
    m.triangles = {0, 1, 2};
    m.RecalculateNormals();
    EXPECT_EQ(m.normals.size(), 3u);
    ASSERT_TRUE(m.Bounds(b));
    EXPECT_EQ(b, (Rect{-1, -1, 3, 4}));
    m.Clear();
    EXPECT_TRUE(m.vertices.empty() && m.triangles.empty() && m.normals.empty());
    EXPECT_EQ(m.name, "View Mesh");
}

TEST_F(EngineTest, SortingLayers_OrderFromContentUnknownNamesSortAsDefault) {
    const auto& order = SortingLayers::order();
    ASSERT_FALSE(order.empty());
    EXPECT_LT(SortingLayers::IndexOf("Floor"), SortingLayers::IndexOf("Player"));
    LogCapture capture;
    EXPECT_EQ(SortingLayers::IndexOf("No Such Layer"), SortingLayers::IndexOf("Default"));
    EXPECT_EQ(SortingLayers::IndexOf("No Such Layer"), SortingLayers::IndexOf("Default"));
    EXPECT_EQ(capture.Count(LogLevel::Warn, "No Such Layer"), 1);
    SortingLayers::SetOrder({"Top", "Default"});
    EXPECT_EQ(SortingLayers::IndexOf("Top"), 0);
    EXPECT_EQ(SortingLayers::IndexOf("Floor"), 1);
}
