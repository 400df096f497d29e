// Frame routines: when they run, when they resume, when they stop.
#include <vector>

#include "EngineFixture.h"

using namespace platform;
using testing_support::EngineTest;
using testing_support::kDt;

namespace {

class Runner : public Component {
public:
    std::vector<long> marks;  // frame numbers at each step
    bool finished = false;

    Routine WaitScaled(double s) {
        marks.push_back(Time::frameCount());
        co_await WaitSeconds{s};
        finished = true;
    }
    Routine WaitReal(double s) {
        co_await WaitRealSeconds{s};
        finished = true;
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            marks.push_back(Time::frameCount());
            co_await NextFrame{};
        }
        finished = true;
    }
    Routine Inner() {
        marks.push_back(1);
        co_await NextFrame{};
        marks.push_back(2);
    }
    Routine Outer() {
        co_await Inner();
        marks.push_back(3);
        finished = true;
    }
    Routine Until(const bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        finished = true;
    }
    Routine StopsItself() {
        marks.push_back(0);
        StopAllRoutines();
        co_await NextFrame{};
        finished = true;
    }
    Routine Physics(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextPhysicsStep{};
            marks.push_back(Time::frameCount());
        }
        finished = true;
    }
};

}  // namespace

TEST_F(EngineTest, Routine_FirstStepRunsAtOnceAndNextFrameResumesInTheFollowingFrame) {
    auto& r = SceneObject::Create("r").AddComponent<Runner>();
    Step();  // frame 1
    r.StartRoutine(r.Frames(3));
    EXPECT_EQ(r.marks, std::vector<long>{1});
    Step();
    EXPECT_EQ(r.marks, (std::vector<long>{1, 2}));
    Step(2);
    EXPECT_EQ(r.marks, (std::vector<long>{1, 2, 3}));
    EXPECT_TRUE(r.finished);
}

TEST_F(EngineTest, Routine_ScaledWaitHoldsWhileTimeIsStoppedButRealWaitDoesNot) {
    auto& scaled = SceneObject::Create("s").AddComponent<Runner>();
    auto& real = SceneObject::Create("r").AddComponent<Runner>();
    Time::SetTimeScale(0);
    scaled.StartRoutine(scaled.WaitScaled(1.0));
    real.StartRoutine(real.WaitReal(1.0));
    Step(61);
    EXPECT_FALSE(scaled.finished);
    EXPECT_TRUE(real.finished);
    Time::SetTimeScale(1);
    Step(59);
    EXPECT_FALSE(scaled.finished);
    Step(1);
    EXPECT_TRUE(scaled.finished);
}

TEST_F(EngineTest, Routine_HalfSecondAtSixtyFramesResumesOnTheThirtiethFrame) {
    auto& r = SceneObject::Create("r").AddComponent<Runner>();
    r.StartRoutine(r.WaitScaled(0.5));
    Step(29);
    EXPECT_FALSE(r.finished);
    Step(1);  // 30 x 1/60 sums to just under 0.5
    EXPECT_TRUE(r.finished);
}

TEST_F(EngineTest, Routine_StopsWhenObjectSwitchedOffNotWhenComponentDisabled) {
    auto& obj = SceneObject::Create("r");
    auto& r = obj.AddComponent<Runner>();
    r.StartRoutine(r.Frames(100));
    r.SetEnabled(false);
    Step(3);
    EXPECT_EQ(r.marks.size(), 4u) << "a disabled component's routine goes on";
    obj.SetActive(false);
    obj.SetActive(true);
    Step(3);
    EXPECT_EQ(r.marks.size(), 4u) << "switching the object off stopped it for good";
    EXPECT_EQ(engine.routines().Count(), 0);
}

TEST_F(EngineTest, Routine_StopsWhenObjectDestroyed) {
    auto& obj = SceneObject::Create("r");
    auto& r = obj.AddComponent<Runner>();
    r.StartRoutine(r.Frames(100));
    Step();
    Destroy(obj);
    Step();
    EXPECT_EQ(engine.routines().Count(), 0);
}

TEST_F(EngineTest, Routine_StopAllRoutinesFromInsideItsOwnStep) {
    auto& r = SceneObject::Create("r").AddComponent<Runner>();
    r.StartRoutine(r.StopsItself());
    Step(2);
    EXPECT_EQ(r.marks, std::vector<long>{0});
    EXPECT_FALSE(r.finished);
    EXPECT_EQ(engine.routines().Count(), 0);
}

TEST_F(EngineTest, Routine_AwaitingARoutineRunsItToItsEnd) {
    auto& r = SceneObject::Create("r").AddComponent<Runner>();
    r.StartRoutine(r.Outer());
    EXPECT_EQ(r.marks, std::vector<long>{1});
    Step();
    EXPECT_EQ(r.marks, (std::vector<long>{1, 2, 3}));
    EXPECT_TRUE(r.finished);
}

TEST_F(EngineTest, Routine_WaitUntilTestsOncePerLaterFrame) {
    auto& r = SceneObject::Create("r").AddComponent<Runner>();
    bool flag = true;
    r.StartRoutine(r.Until(&flag));
    EXPECT_FALSE(r.finished) << "never resumes inside the frame it was awaited in";
    flag = false;
    Step(3);
    EXPECT_FALSE(r.finished);
    flag = true;
    Step();
    EXPECT_TRUE(r.finished);
}

TEST_F(EngineTest, Routine_NextPhysicsStepFollowsTheFixedStep) {
    auto& r = SceneObject::Create("r").AddComponent<Runner>();
    r.StartRoutine(r.Physics(3));
    Step(1, 0.05);  // two 0.02 steps are due
    EXPECT_EQ(r.marks.size(), 2u);
    Time::SetTimeScale(0);
    Step(5, 0.05);
    EXPECT_EQ(r.marks.size(), 2u) << "no physics steps while time is stopped";
    Time::SetTimeScale(1);
    Step(1, 0.02);
    EXPECT_TRUE(r.finished);
}

TEST_F(EngineTest, Routine_StartRefusedOnSwitchedOffObject) {
    auto& obj = SceneObject::Create("r");
    auto& r = obj.AddComponent<Runner>();
    obj.SetActive(false);
    LogCapture logs;
    EXPECT_FALSE(r.StartRoutine(r.Frames(2)));
    EXPECT_EQ(logs.Count(LogLevel::Warn, "StartRoutine refused"), 1);
    EXPECT_TRUE(r.marks.empty());
}
