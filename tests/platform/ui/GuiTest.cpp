// Immediate-mode labels drawn by OnImmediateGui.
#include "EngineFixture.h"
#include "platform/ui/Gui.h"

using namespace platform;
using testing_support::EngineTest;

namespace {
/// Draws a band one tenth of the screen high across the top, as a frame-time readout does.
class Readout : public Component {
public:
    void OnImmediateGui() override {
        int k = Screen::height() * 10 / 100;
        GuiStyle style;
        style.fontSize = k;
        style.textColor = {0, 1, 0, 1};
        Gui::DrawLabel({0, 0, static_cast<float>(Screen::width()), static_cast<float>(k)},
                       "33.3 ms (30 fps)", style);
    }
};
}  // namespace

TEST_F(EngineTest, Gui_LabelsOfAFrameStayReadableUntilTheNextFrame) {
    Screen::SetSize(1080, 1920);
    SceneObject::Create("fps").AddComponent<Readout>();
    Step();
    ASSERT_EQ(Gui::labels().size(), 1u);
    const Gui::Label& l = Gui::labels()[0];
    EXPECT_EQ(l.rect, (Rect{0, 0, 1080, 192}));
    EXPECT_EQ(l.style.fontSize, 192);
    EXPECT_EQ(l.text, "33.3 ms (30 fps)");
    Step(3);
    EXPECT_EQ(Gui::labels().size(), 1u);  // one per frame, not piling up
}
