// The bot brain: its task list, what its rays' sightings turn into, and working on the head.
#include <algorithm>
#include <vector>

#include "BrainScene.h"
#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/Time.h"

using namespace platform;
using testing_support::BrainScene;
using Behaviors = game::EnemyAI::Behaviors;

namespace {

using Task = game::EnemyAI::Task;
using Tasks = game::EnemyAI::Tasks;

// The comparison has no tolerance: 2.0000002f is the next float above 2 and already makes a
// different task. Code that looks a task up with == needs the very same point.
TEST(EnemyAI, TasksAreEqualByKindAndExactPayload) {
    struct Case {
        Task a, b;
        bool equal;
    } cases[] = {
        {{Tasks::Walk, Vec2{1, 2}}, {Tasks::Walk, Vec2{1, 2}}, true},
        {{Tasks::Walk, Vec2{1, 2}}, {Tasks::Walk, Vec2{1, 2.0000002f}}, false},
        {{Tasks::Walk, Vec2{1, 2}}, {Tasks::Chase, Vec2{1, 2}}, false},
        {{Tasks::Wait, 1.5f}, {Tasks::Wait, 1.5f}, true},
        {{Tasks::Wait, 1.5f}, {Tasks::Wait, 2.f}, false},
        {{Tasks::UseAbility, std::monostate{}}, {Tasks::UseAbility, std::monostate{}}, true},
        {{Tasks::UseAbility, std::monostate{}}, {Tasks::UseAbility, Vec2{}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.a == c.b, c.equal);
}

TEST_F(BrainScene, EnemyAI_AddingTheBrainAddsItsEyes) {
    // A bare object is used because Bot() adds an EnemyView itself, which would hide whether the
    // brain brings its own. The count guards against a second one.
    auto& o = SceneObject::Create("bare");
    o.AddComponent<game::EnemyAI>();
    EXPECT_NE(o.GetComponent<game::EnemyView>(), nullptr);
    EXPECT_EQ(o.GetComponents<game::EnemyView>().size(), 1u);
}

TEST_F(BrainScene, EnemyAI_NewTasksGoInFrontButNeverBeforeARunningWait) {
    const Task walk{Tasks::Walk, Vec2{1, 1}}, chase{Tasks::Chase, Vec2{2, 2}},
        use{Tasks::UseAbility, Vec2{0, 1}}, wait2{Tasks::Wait, 2.f}, wait5{Tasks::Wait, 5.f};
    // A wait at the head stays there and other tasks go in second. Another wait is not queued at
    // all: with wait5 the list keeps its 2 s wait and just the timer goes back to 0. An unknown
    // kind, here 7, leaves the list alone.
    struct Case {
        std::vector<Task> before;
        Task added;
        std::vector<Task> after;
        bool timerReset;
    } cases[] = {
        {{}, walk, {walk}, false},
        {{walk}, chase, {chase, walk}, false},
        {{chase, walk}, use, {use, chase, walk}, false},
        {{walk}, wait2, {wait2, walk}, false},
        {{wait2}, walk, {wait2, walk}, false},
        {{wait2, walk}, chase, {wait2, chase, walk}, false},
        {{wait2, walk}, wait5, {wait2, walk}, true},  // the running wait starts over
        {{walk}, Task{static_cast<Tasks>(7), Vec2{}}, {walk}, false},
    };
    EnemyAI& ai = Bot({0, 0});
    Hold(ai);
    for (const Case& c : cases) {
        ai.TaskQueue = c.before;
        // A non-zero start, so that a reset to 0 can be told from a timer left alone.
        ai.timer = 1.25f;
        ai.AddTask(c.added);
        EXPECT_EQ(ai.TaskQueue, c.after);
        EXPECT_EQ(ai.timer, c.timerReset ? 0.f : 1.25f);
    }
}

TEST_F(BrainScene, EnemyAI_AnEmptyListWalksAtOnceWithOneSearchPerNewPoint) {
    EnemyAI& ai = Bot({0.5f, 0.5f});
    ASSERT_EQ(ai.TaskQueue.size(), 1u) << "its creation adds a walk";
    EXPECT_EQ(ai.TaskQueue[0].taskType, Tasks::Walk);
    Hold(ai);
    ai.TaskQueue.clear();
    // The counter is static and so not tied to this bot; the test compares against a copy taken
    // here, not against fixed totals.
    const auto searches = game::EnemyAI::searches;
    ai.DoTasks();
    ASSERT_EQ(ai.TaskQueue.size(), 1u);
    const Vec2 p = Point(ai.TaskQueue[0]);
    EXPECT_EQ(ai.agent->destination.xy(), p) << "steering in the same step";
    EXPECT_EQ(ai.EnemyDestinationSetter->target->transform().position().xy(), p);
    EXPECT_EQ(game::EnemyAI::searches, searches + 1);
    for (int i = 0; i < 5; ++i) ai.DoTasks();
    EXPECT_EQ(game::EnemyAI::searches, searches + 1) << "no search while the point stands";
    ai.AddTask({Tasks::Walk, p + Vec2{0.00001f, 0}});
    ai.DoTasks();
    EXPECT_EQ(game::EnemyAI::searches, searches + 2) << "a point 0.00001 away is a new one";
}

TEST_F(BrainScene, EnemyAI_AChaseGoesBeforeACoinWalkWhichResumesAfterIt) {
    EnemyAI& ai = Bot({-2, -2});
    SceneObject& rival = Body("rival", {-2, 1}, testing_support::kPlayer, "Player");
    Hold(ai);
    const Task coin{Tasks::Walk, Vec2{3, -2}};
    ai.TaskQueue = {coin};
    See(ai, 0, rival, 3);
    ai.ProcessVision();
    ASSERT_EQ(ai.TaskQueue.size(), 2u);
    EXPECT_EQ(ai.TaskQueue[0], (Task{Tasks::Chase, Vec2{-2, 1}}));
    EXPECT_EQ(ai.TaskQueue[1], coin);
    // A newer sighting replaces the chase rather than stacking a second one.
    rival.transform().SetPosition(Vec2{-2, 1.5f});
    See(ai, 0, rival, 3.5f);
    ai.ProcessVision();
    ASSERT_EQ(ai.TaskQueue.size(), 2u);
    EXPECT_EQ(ai.TaskQueue[0], (Task{Tasks::Chase, Vec2{-2, 1.5f}}));

    // The view is still disabled, so slot 0 would keep its last sighting. It has to be blanked
    // before the brain runs again, or the old sighting could renew the chase and hold back the
    // coin walk.
    Destroy(rival);
    Blind(ai);
    ai.SetEnabled(true);
    ASSERT_TRUE(engine.StepUntil([&] { return ai.TaskQueue.front() == coin; }, 300));
    EXPECT_LT(Vec2::Distance(At(ai), {-2, 1.5f}), 0.2f);
    ASSERT_TRUE(
        engine.StepUntil([&] { return ai.TaskQueue.empty() || !(ai.TaskQueue[0] == coin); }, 300));
    EXPECT_LT(Vec2::Distance(At(ai), {3, -2}), 0.2f) << "the coin walk was finished";
}

TEST_F(BrainScene, EnemyAI_ARivalAtTheRadiusMeetsTheAbilityThenIsIgnoredDuringCooldown) {
    EnemyAI& ai = Bot({0, 0}, {.radius = 1});
    SceneObject& rival = Body("rival", {1, 0}, testing_support::kBots, "Enemy");
    Hold(ai);
    int uses = 0;
    ai.PlayerAbility->OnButtonClicked.AddListener([&] { ++uses; });
    // Chases stand both before and after the walk, to show that using the ability clears them
    // wherever they are in the list.
    ai.TaskQueue = {
        {Tasks::Chase, Vec2{5, 5}}, {Tasks::Walk, Vec2{3, 3}}, {Tasks::Chase, Vec2{4, 4}}};
    See(ai, 3, rival, 1.0f);  // exactly at the radius: the test is "or closer"
    ai.ProcessVision();
    ASSERT_EQ(ai.TaskQueue.front(), (Task{Tasks::UseAbility, Vec2{1, 0}}));
    EXPECT_EQ(ai.TaskQueue.size(), 4u) << "existing tasks stay";
    ai.DoTasks();
    EXPECT_EQ(uses, 1);
    EXPECT_FALSE(ai.PlayerAbility->AbilityAvailable());
    // Rotation 0 faces up and positive angles turn left, so a rival straight to the right, at (1,
    // 0), means -90 degrees.
    EXPECT_NEAR(ai.transform().rotationZ(), -90.f, 1e-4f) << "faces the rival";
    EXPECT_NEAR(ai.transform().up().x, 1.f, 1e-5f);
    EXPECT_EQ(ai.TaskQueue, (std::vector<Task>{{Tasks::Walk, Vec2{3, 3}}})) << "chases dropped";

    // One distance lies inside the ability radius of 1 and one outside, so this rules out both a
    // new use and a new chase during the cooldown.
    for (float d : {0.5f, 3.f}) {
        See(ai, 0, rival, d);
        ai.ProcessVision();
    }
    EXPECT_EQ(ai.TaskQueue.size(), 1u) << "rivals ignored while the ability cools down";
}

TEST_F(BrainScene, EnemyAI_TwoRivalsInReachInOneStepTurnTheBotTwiceButFireOnce) {
    EnemyAI& ai = Bot({0, 0});
    SceneObject& left = Body("left", {-0.4f, 0.7f}, testing_support::kPlayer, "Player");
    SceneObject& right = Body("right", {0.4f, 0.7f}, testing_support::kBots, "Enemy");
    Hold(ai);
    int uses = 0;
    ai.PlayerAbility->OnButtonClicked.AddListener([&] { ++uses; });
    ai.TaskQueue = {{Tasks::Walk, Vec2{3, 3}}};
    // Slots are handled in rising order and each use goes in front, so slot 2 ends up ahead of
    // slot 1: the list becomes right, left, walk.
    See(ai, 1, left, 0.6f);
    See(ai, 2, right, 0.6f);
    ai.ProcessVision();
    ASSERT_EQ(ai.TaskQueue.size(), 3u);
    EXPECT_EQ(ai.TaskQueue[0].data, (EnemyAI::Payload{Vec2{0.4f, 0.7f}})) << "highest slot first";
    ai.DoTasks();
    EXPECT_EQ(uses, 1);
    EXPECT_LT(ai.transform().rotationZ(), 0.f) << "turned right";
    ai.DoTasks();
    EXPECT_EQ(uses, 1) << "the second use falls in the cooldown";
    EXPECT_GT(ai.transform().rotationZ(), 0.f) << "but the bot turned left all the same";
    EXPECT_EQ(ai.TaskQueue.size(), 1u);
}

TEST_F(BrainScene, EnemyAI_OnlyAgressiveBotsReactToRivalsButAllFetchCoins) {
    struct Case {
        Behaviors behaviour;
        bool reacts;
    } cases[] = {
        {Behaviors::Agressive, true}, {Behaviors::Ignore, false}, {Behaviors::Runner, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(game::EnemyAI::BehaviorName(c.behaviour));
        EnemyAI& ai = Bot({0, 0}, {.behaviour = c.behaviour});
        Hold(ai);
        SceneObject& rival = Body("rival", {0, 0.5f}, testing_support::kPlayer, "Player");
        SceneObject& far = Body("far", {3, 0}, testing_support::kBots, "Enemy");
        SceneObject& coin = Coin({-3, 0});
        ai.TaskQueue.clear();
        // Each new task goes in front of the earlier ones. The rival at 0.25 is within the radius
        // of 1 and queues a use, the one at 2.75 then puts a chase before it, and the coin a walk
        // before both: walk, chase, use.
        See(ai, 0, rival, 0.25f);
        See(ai, 3, far, 2.75f);
        See(ai, 4, coin, 2.8f);
        ai.ProcessVision();
        const auto kinds = [&] {
            std::vector<Tasks> k;
            for (const Task& t : ai.TaskQueue) k.push_back(t.taskType);
            return k;
        }();
        if (c.reacts)
            EXPECT_EQ(kinds, (std::vector<Tasks>{Tasks::Walk, Tasks::Chase, Tasks::UseAbility}));
        else
            EXPECT_EQ(kinds, (std::vector<Tasks>{Tasks::Walk}));
        // The next case puts its bot and targets at the same places, so these have to be gone
        // first; the step lets the destruction take effect.
        for (SceneObject* o : {&ai.sceneObject(), &rival, &far, &coin}) Destroy(*o);
        Step();
    }
}

TEST_F(BrainScene, EnemyAI_ACoinIsClaimedByTheFirstBotThatSeesIt) {
    // Both bots look at the coin; the first to run its step takes it off the coin layer.
    EnemyAI& first = Bot({0, 0});
    EnemyAI& second = Bot({2, 2});
    second.transform().SetRotationZ(90);                   // facing left, at the coin
    first.agent->canMove = second.agent->canMove = false;  // they stand and look
    SceneObject& coin = Coin({0, 2});
    SceneObject& nearby = Coin({0.1f, 2.1f});  // within the bot's scale of it: claimed too
    Step(1, 0.02);
    // Layer 0 has no bit in kVisionMask or in the bots' collect mask, so moving a coin there marks
    // it as taken for bots that look later.
    EXPECT_EQ(coin.layer, 0);
    EXPECT_EQ(nearby.layer, 0);
    const Task fetch{Tasks::Walk, Vec2{0, 2}};
    EXPECT_EQ(first.TaskQueue.front(), fetch);
    EXPECT_TRUE(std::find(second.TaskQueue.begin(), second.TaskQueue.end(), fetch) ==
                second.TaskQueue.end());
    Step(5, 0.02);
    EXPECT_EQ(std::count(first.TaskQueue.begin(), first.TaskQueue.end(), fetch), 1)
        << "seen again, not queued twice";
}

TEST_F(BrainScene, EnemyAI_AClaimedCoinIsNotFetchedUnlessLayerZeroIsCollected) {
    // Both cases show the bot a coin already on layer 0. The first mask has just the coin layer's
    // bit; the second adds 1u, the bit of layer 0, and so the walk is queued.
    struct Case {
        uint32_t collect;
        bool fetched;
    } cases[] = {{1u << testing_support::kCoins, false},
                 {(1u << testing_support::kCoins) | 1u, true}};
    for (const Case& c : cases) {
        EnemyAI& ai = Bot({0, 0});
        Hold(ai);
        ai.CollectObjectsLayerMask = c.collect;
        ai.TaskQueue.clear();
        SceneObject& coin = Coin({0, 2});
        coin.layer = 0;
        See(ai, 0, coin, 1.85f);
        ai.ProcessVision();
        EXPECT_EQ(ai.TaskQueue.size(), c.fetched ? 1u : 0u);
        Destroy(ai.sceneObject());
        Destroy(coin);
        Step();
    }
}

TEST_F(BrainScene, EnemyAI_AWalkThatCannotArriveStaysUntilSomethingNewer) {
    // A point walled in on every side: the agent finds no way and the walk stays at the head.
    Wall({4, 4}, {2.4f, 0.2f});
    // Walls 2.4 long around a square of side 2 overlap at the corners and leave no gap: this one
    // runs from x = 2.8 to 5.2, past the side walls' outer faces at 2.9 and 5.1.
    Wall({4, 2}, {2.4f, 0.2f});
    Wall({3, 3}, {0.2f, 2.4f});
    Wall({5, 3}, {0.2f, 2.4f});
    // The grid learns of the walls through this scan, so it comes after they are built and before
    // the bot looks for a path.
    astar->Scan();
    EnemyAI& ai = Bot({-3, -3});
    ai.view->SetEnabled(false);
    Blind(ai);
    const Task stuck{Tasks::Walk, Vec2{4, 3}};
    ai.TaskQueue = {stuck};
    Step(90);
    EXPECT_EQ(ai.TaskQueue, (std::vector<Task>{stuck}));
    ai.AddTask({Tasks::Walk, Vec2{-3, 0}});
    // The newer walk goes in front, is finished and removed, and the unreachable one is the head
    // again, kept and not dropped.
    ASSERT_TRUE(engine.StepUntil([&] { return ai.TaskQueue.size() == 1; }, 300));
    EXPECT_EQ(ai.TaskQueue.front(), stuck);
}

TEST_F(BrainScene, EnemyAI_AWaitSlowsTheAgentStepByStepThenRestoresIt) {
    // A low speed brings out the lower limit quickly. DoTasks takes 0.1 off per call: from 0.25 to
    // 0.15, to 0.05, and then to 0 where plain subtraction would give -0.05.
    EnemyAI& ai = Bot({0, 0}, {.speed = 0.25f});
    Hold(ai);
    const Task walk{Tasks::Walk, Vec2{3, 3}};
    ai.TaskQueue = {{Tasks::Wait, 0.1f}, walk};
    std::vector<float> speeds;
    for (int i = 0; i < 7; ++i) {
        ai.DoTasks();
        speeds.push_back(ai.agent->maxSpeed);
    }
    ASSERT_EQ(speeds.size(), 7u);
    EXPECT_NEAR(speeds[0], 0.15f, 1e-6f);
    EXPECT_NEAR(speeds[1], 0.05f, 1e-6f);
    EXPECT_EQ(speeds[2], 0.f) << "never below 0";
    // Five steps of 0.02 s make the 0.1 s (a sixth when the float sum falls just short);
    // the step after restores the speed and moves on.
    EXPECT_EQ(speeds[4], 0.f);
    // Index of the first call that shows the full speed again. If it never returns, find yields
    // the end, index 7, and the upper bound of 6 fails the test.
    const int restored =
        static_cast<int>(std::find(speeds.begin(), speeds.end(), 0.25f) - speeds.begin());
    EXPECT_GE(restored, 5);
    EXPECT_LE(restored, 6);
    EXPECT_EQ(ai.timer, 0.f);
    EXPECT_EQ(ai.TaskQueue.front(), walk);
}

TEST_F(BrainScene, EnemyAI_ATaskWithTheWrongPayloadIsDroppedAndLogged) {
    EnemyAI& ai = Bot({0, 0});
    Hold(ai);
    const Task walk{Tasks::Walk, Vec2{3, 3}};
    // One mismatch for each of the four kinds: the walk, the chase and the use lack their point,
    // and the wait gets a point in place of its seconds.
    for (Task bad : {Task{Tasks::Walk, 2.f}, Task{Tasks::Chase, std::monostate{}},
                     Task{Tasks::Wait, Vec2{1, 1}}, Task{Tasks::UseAbility, 1.f}}) {
        // A new capture per case, so the count of 1 refers to this task alone.
        LogCapture capture;
        ai.TaskQueue = {bad, walk};
        ai.DoTasks();
        EXPECT_EQ(ai.TaskQueue, (std::vector<Task>{walk}));
        EXPECT_EQ(capture.Count(LogLevel::Error, "dropped a task"), 1);
    }
}

}  // namespace
