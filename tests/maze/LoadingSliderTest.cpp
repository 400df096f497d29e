// The loading bar following the cells made, and reporting loaded once past its maximum.
#include "MazeFixture.h"
#include "maze/LoadingSlider.h"

using namespace platform;
using game::LoadingSlider;
using maze_testing::MazeTest;

TEST_F(MazeTest, LoadingSlider_FollowsTheCountAndFiresStrictlyAboveItsMaximum) {
    struct Case {
        float maxValue;
        bool loaded;
    };
    for (Case c : {Case{16, false}, Case{15, true}, Case{100, false}}) {
        SCOPED_TRACE(c.maxValue);
        auto& g = MakeGenerator(2, 4);
        SceneObject& bar = SceneObject::Create("Loading Slider");
        auto& slider = bar.AddComponent<Slider>();
        slider.maxValue = c.maxValue;
        auto& loading = bar.AddComponent<LoadingSlider>();
        loading.mazeGenerator = g;
        int loadedCalls = 0;
        loading.OnLoaded.AddListener([&] { ++loadedCalls; });
        ASSERT_EQ(loading.slider.get(), &slider);

        g.GenerateMaze(4, 4);  // a column of 4 cells at once, then one a frame
        Step();
        EXPECT_FLOAT_EQ(slider.value(), 4);  // read before the frame's routines add more
        EXPECT_EQ(loadedCalls, 0);
        Step(6);
        EXPECT_EQ(g.ActivatedCells, 16);
        if (c.loaded) {
            // Again every frame while the display stays on.
            EXPECT_GE(loadedCalls, 2);
            EXPECT_FLOAT_EQ(slider.value(), 12);  // left alone once loaded
        } else {
            EXPECT_EQ(loadedCalls, 0);
            EXPECT_FLOAT_EQ(slider.value(), 16);
            EXPECT_EQ(loading.loadedFrame, -1);
        }
        Destroy(g.sceneObject());
        Destroy(bar);
        Step();
    }
}
