// Sliders: clamped values, change events, dragging along the bar.
#include "UiFixture.h"
#include "platform/ui/Slider.h"

using namespace platform;
using testing_support::UiTest;

namespace {
class SliderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        object = &Element("slider", {0, 0}, {800, 60});
        slider = &object->AddComponent<Slider>();
        slider->minValue = 0;
        slider->maxValue = 10;
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
    SceneObject* object = nullptr;
    Slider* slider = nullptr;
    std::vector<float> changes;
};
}  // namespace

TEST_F(SliderTest, Slider_SetValueClampsAndNotifiesOnlyOnChange) {
    slider->SetValue(4);
    slider->SetValue(4);
    slider->SetValue(25);
    slider->SetValue(-3);
    EXPECT_EQ(changes, (std::vector<float>{4, 10, 0}));
    slider->SetValueWithoutNotify(7);
    EXPECT_EQ(slider->value(), 7);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.7f);
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(SliderTest, Slider_WholeNumbersRound) {
    slider->wholeNumbers = true;
    slider->SetValue(3.6f);
    EXPECT_EQ(slider->value(), 4);
}

TEST_F(SliderTest, Slider_EndsThatCoincideGiveZeroFraction) {
    slider->maxValue = 0;
    slider->SetValue(5);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(slider->normalizedValue(), 0);
}

TEST_F(SliderTest, Slider_PressAndDragSetTheValue) {
    Press(Centre());  // the middle of the bar
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 5);
    Move(Centre() + Vec2{200, 300});  // along the bar counts, off it vertically does not matter
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    Move(Centre() + Vec2{900, 0});
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 10);
    Release();
    Step();
    EXPECT_FALSE(changes.empty());
    EXPECT_FLOAT_EQ(changes.back(), 10);
}

TEST_F(SliderTest, Slider_NotInteractableIgnoresDrags) {
    slider->interactable = false;
    slider->SetValue(2);  // code still sets it
    Press(Centre());
    Step();
    EXPECT_EQ(slider->value(), 2);
}
