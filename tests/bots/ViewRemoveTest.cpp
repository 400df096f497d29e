// A left-behind copy goes once its physics steps add up to more than its time.
#include "EngineFixture.h"
#include "bots/ViewRemove.h"

using namespace platform;
using game::ViewRemove;
using testing_support::EngineTest;

TEST_F(EngineTest, ViewRemove_DestroysItsObjectInTheFirstStepWhoseSumExceedsItsTime) {
    for (float removeTime : {5.f, 0.05f, 0.f}) {
        SCOPED_TRACE(removeTime);
        auto& copy = SceneObject::Create("Copy");
        auto& remove = copy.AddComponent<ViewRemove>();
        remove.removeTime = removeTime;
        Ref<SceneObject> ref(copy);
        // The steps are summed in single precision, as the component does.
        float sum = 0;
        int steps = 0;
        while (!(sum > removeTime)) {
            sum += Time::fixedDeltaTime();
            ++steps;
        }
        engine.StepFrames(steps - 1, Time::fixedDeltaTime());
        ASSERT_TRUE(ref.alive()) << "gone after " << steps - 1 << " steps";
        EXPECT_LE(remove.timer, removeTime);
        engine.StepFrames(1, Time::fixedDeltaTime());
        EXPECT_FALSE(ref.alive()) << "still there after " << steps << " steps";
    }
}
