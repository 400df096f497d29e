// The engine's frame profile: while on, each frame hook's time lands under its component's
// type and the named passes under their names; off, nothing is kept.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "platform/tools/FrameProfile.h"

using namespace testing_support;

namespace {

class SlowUpdate : public platform::Component {
public:
    void Update() override { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }
};

class FrameProfileTest : public EngineTest {
protected:
    void TearDown() override {
        platform::FrameProfile::SetEnabled(false);
        platform::FrameProfile::Reset();
    }
};

}  // namespace

TEST_F(FrameProfileTest, TimesEachComponentTypeOnlyWhileOn) {
    platform::SceneObject::Create("slow").AddComponent<SlowUpdate>();
    engine.StepFrames(2, kDt);
    EXPECT_TRUE(platform::FrameProfile::Totals().empty());

    platform::FrameProfile::SetEnabled(true);
    engine.StepFrames(3, kDt);
    const auto& totals = platform::FrameProfile::Totals();
    ASSERT_EQ(totals.count("(anonymous namespace)::SlowUpdate"), 1u);
    // Three updates of at least 2 ms each; the sleep may run long, never short.
    EXPECT_GE(totals.at("(anonymous namespace)::SlowUpdate"), 0.006);
    EXPECT_EQ(totals.count("routines"), 1u);
    EXPECT_EQ(totals.count("drawing"), 1u);
}
