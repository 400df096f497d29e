// Trigger start/end calls follow overlap state, step by step.
#include <functional>

#include "PhysicsScene.h"

using namespace platform;
using testing_support::EngineTest;
using testing_support::MakeCharacter;
using testing_support::MakeObject;
using testing_support::MakeZone;
using testing_support::Pos;
using testing_support::TriggerLog;

namespace {

constexpr double kStep = 0.02;  // one frame = one physics step
using Lines = std::vector<std::string>;

// Returns a copy of the counters, so a result kept in a local stays as it was while later steps
// count on. The tests compare such a copy with a fresh one.
PhysicsWorld::Stats Stats() {
    return PhysicsWorld::Get().stats();
}

/// Shrinks its object's local scale by `rate` per second, as the zone does.
class Shrinker : public Component {
public:
    explicit Shrinker(float rate) : rate_(rate) {}
    void Update() override {
        // Only x is read, and the result goes to both x and y, so the object has to be scaled
        // evenly. The floor of zero keeps a long frame from turning the scale negative and
        // mirroring the shape.
        float k = std::max(transform().localScale().x - rate_ * Time::deltaTime(), 0.f);
        transform().SetLocalScale({k, k, 1});
    }

private:
    float rate_;
};

/// Moves its object along +x at `speed`, as a saw runs along its corridor.
class Runner : public Component {
public:
    explicit Runner(float speed) : speed_(speed) {}
    // Moves the transform and sets no velocity, so physics learns of the motion only from the
    // changed pose. At 1.5 units per second and 0.02 s a frame that is 0.03 units a step.
    void Update() override {
        Vec3 p = transform().localPosition();
        p.x += speed_ * Time::deltaTime();
        transform().SetLocalPosition(p);
    }

private:
    float speed_;
};

/// Records the gap between the two shapes' surfaces (negative: overlap) when a contact starts.
class GapRecorder : public Component {
public:
    explicit GapRecorder(std::vector<float>& gaps) : gaps_(&gaps) {}
    // Measures from this circle's centre to the nearest point of the other collider, then takes
    // off this circle's radius. With radius 0.3 and a nearest point 0.28 away the gap is -0.02.
    // The object must carry a CircleCollider2D, as the result of GetComponent is used unchecked.
    void OnTriggerStart(Collider2D& other) override {
        auto* self = GetComponent<CircleCollider2D>();
        Vec2 p = self->worldShape().center;
        gaps_->push_back(Vec2::Distance(p, other.ClosestPoint(p)) - self->worldShape().radius);
    }

private:
    // Not owned: the vector belongs to the test and has to outlive any contact that can still
    // start.
    std::vector<float>* gaps_;
};

/// Destroys its own object on its first trigger end, like the start zone.
class DestroyOnEnd : public TriggerLog {
public:
    using TriggerLog::TriggerLog;
    void OnTriggerEnd(Collider2D& other) override {
        // Logged before the object is destroyed, so the one end that triggers the destruction
        // still shows in the log.
        TriggerLog::OnTriggerEnd(other);
        Destroy(sceneObject());
    }
};

/// Switches its own trigger off at its first start, like a tutorial lesson trigger.
class DisableOnStart : public TriggerLog {
public:
    using TriggerLog::TriggerLog;
    void OnTriggerStart(Collider2D& other) override {
        TriggerLog::OnTriggerStart(other);
        // Runs in the middle of the trigger calls, after its own line is logged. It needs a
        // BoxCollider2D on the same object.
        GetComponent<BoxCollider2D>()->SetEnabled(false);
    }
};

}  // namespace

TEST_F(EngineTest, TriggerTracker_BodyPassingThroughStartsAndEndsOnce) {
    auto& zone = MakeZone("Zone", {0, 0}, {2, 2});
    zone.sceneObject().AddComponent<TriggerLog>(log);
    auto& rb = MakeCharacter("Bot", {-3, 0}, 0.25f);
    rb.sceneObject().AddComponent<TriggerLog>(log);
    // 0.05 units a step: from x = -3 the body touches the zone after about 35 steps and is clear
    // of it after about 85, so 150 steps cover the whole passage.
    rb.SetVelocity({2.5f, 0});
    bool wasInside = false;
    for (int i = 0; i < 150; ++i) {
        size_t before = log.size();
        Step(1, kStep);
        // The calls come in the very step whose end pose changed the overlap.
        float x = Pos(rb).x;
        // The zone reaches from -1 to 1 and the body has radius 0.25, so they overlap while x lies
        // between -1.25 and 1.25.
        bool inside = x + 0.25f >= -1 && x - 0.25f <= 1;
        // Checks both directions: the log must grow in a step where the overlap changes and must
        // not grow in any other. A call that came one step late would fail twice.
        EXPECT_EQ(log.size() > before, inside != wasInside) << "x = " << x;
        wasInside = inside;
    }
    // For each change the trigger's object is told first, then the body's.
    EXPECT_EQ(log, (Lines{"Zone start Bot", "Bot start Zone", "Zone end Bot", "Bot end Zone"}));
}

TEST_F(EngineTest, TriggerTracker_ShrinkingZoneEndsEachLeaverOnce) {
    auto& zone = MakeZone("Zone", {0, 0}, {1, 1});
    zone.transform().SetLocalScale({10, 10, 1});
    zone.sceneObject().AddComponent<TriggerLog>(log);
    const float xs[] = {1, 2.5f, 4};
    std::vector<Rigidbody2D*> bots;
    // The position goes into the name, so 2.5 gives Bot25 and the log tells which body left.
    for (float x : xs) bots.push_back(&MakeCharacter("Bot" + std::to_string(int(x * 10)), {x, 0}));
    Step(1, kStep);
    // Only the zone carries a log here, so there is one line per body.
    ASSERT_EQ(log.size(), 3u);
    log.clear();
    zone.sceneObject().AddComponent<Shrinker>(3.5f);  // 10 -> 3 in two seconds
    std::vector<float> halfWhenLeft;
    for (int i = 0; i < 100; ++i) {
        size_t before = log.size();
        Step(1, kStep);
        // Adds one entry per step that logged something, whatever the number of lines. Two bodies
        // leaving in one step would leave the list short and fail the size check below.
        if (log.size() > before) halfWhenLeft.push_back(zone.bounds().extents().x);
        if (zone.transform().localScale().x <= 3)
            zone.sceneObject().GetComponent<Shrinker>()->SetEnabled(false);
    }
    EXPECT_EQ(log, (Lines{"Zone end Bot40", "Zone end Bot25"}));
    // Each left in the step its far side came out: half size just below x - radius.
    ASSERT_EQ(halfWhenLeft.size(), 2u);
    // Half the size starts at 5 and falls by 0.035 a step. Bot40 has its far side at 3.8, first
    // passed at about 3.775 after 35 steps; Bot25 has it at 2.3, passed at about 2.27 after 78.
    // The margin of 0.08 allows a little over two steps of shrinking.
    EXPECT_LT(halfWhenLeft[0], 3.8f);
    EXPECT_GT(halfWhenLeft[0], 3.8f - 0.08f);
    EXPECT_LT(halfWhenLeft[1], 2.3f);
    EXPECT_GT(halfWhenLeft[1], 2.3f - 0.08f);
    // Bot10 is still inside: its far side is at 0.8, while the zone stops at a half size of about
    // 1.5.
    EXPECT_EQ(Stats().triggerPairs, 1);
}

TEST_F(EngineTest, TriggerTracker_ResizingWithBodiesInsideMakesNoCalls) {
    struct Case {
        const char* name;
        std::function<void(BoxCollider2D&, int)> resize;
    } cases[] = {
        {"scale",
         [](BoxCollider2D& z, int i) {
             float k = 1 + 0.5f * (i % 2);
             z.transform().SetLocalScale({k, k, 1});
         }},
        {"size",
         [](BoxCollider2D& z, int i) {
             // Sizes run 4, 3, 2 and round again. Even the smallest reaches x = 1, well past the
             // body around 0.3, so the overlap never breaks and any call is wrong.
             z.SetSize({4.f - i % 3, 4.f - i % 3});
         }},
        {"offset",
         [](BoxCollider2D& z, int i) {
             z.SetOffset({0.1f * (i % 3), 0});
         }},
        {"turn", [](BoxCollider2D& z, int i) { z.transform().SetLocalRotationZ(10.f * i); }},
    };
    for (const auto& c : cases) {
        auto& zone = MakeZone("Zone", {0, 0}, {4, 4});
        zone.sceneObject().AddComponent<TriggerLog>(log);
        auto& bot = MakeCharacter("Bot", {0.3f, 0});
        bot.sceneObject().AddComponent<TriggerLog>(log);
        Step(1, kStep);
        log.clear();
        // The counter runs on from case to case, so each case compares with its own starting
        // value.
        long boxEnds = Stats().boxEndContacts;
        for (int i = 0; i < 20; ++i) {
            c.resize(zone, i);
            Step(1, kStep);
        }
        // The message is built only when the check fails, which means the log has a line; front()
        // is therefore not called on an empty log.
        EXPECT_TRUE(log.empty()) << c.name << ": " << log.front();
        // The shape is edited in place, so Box2D keeps its contact as well.
        EXPECT_EQ(Stats().boxEndContacts, boxEnds) << c.name;
        engine.ForEachObject([](SceneObject& o) { Destroy(o); });
        // The step runs before the log is cleared, so that nothing written while the old objects
        // go away counts against the next case.
        Step(1, kStep);
        log.clear();
    }
}

TEST_F(EngineTest, TriggerTracker_RecreatedShapeAroundARestingBodyKeepsItsPair) {
    // Box2D ends a recreated fixture's contacts at once and begins them again in the next
    // step; a body that had fallen asleep would never be touched again.
    auto& zone = MakeZone("Zone", {0, 0}, {2, 2});
    zone.sceneObject().AddComponent<TriggerLog>(log);
    MakeCharacter("Bot", {0, 0});
    Step(200, kStep);  // four seconds at rest
    ASSERT_EQ(log, (Lines{"Zone start Bot"}));
    auto before = Stats();
    // Taking the collider over with a body of its own recreates its shape.
    zone.sceneObject().AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    Step(1, kStep);
    // Shows that the shape really was recreated; without this the unchanged log below would prove
    // nothing. Box2D saw one end and one begin, yet the tracker must treat the pair as unbroken.
    EXPECT_EQ(Stats().boxEndContacts, before.boxEndContacts + 1);
    EXPECT_EQ(Stats().boxBeginContacts, before.boxBeginContacts + 1);
    Step(10, kStep);
    EXPECT_EQ(log, (Lines{"Zone start Bot"}));
    EXPECT_EQ(Stats().triggerPairs, 1);
}

TEST_F(EngineTest, TriggerTracker_SwitchingOffEndsPairsSilently) {
    struct Case {
        const char* name;
        // False where the case destroys something: calling act again would then use a reference to
        // an object that is gone.
        bool reversible;
        std::function<void(BoxCollider2D& zone, Rigidbody2D& bot, bool on)> act;
    } cases[] = {
        {"zone collider disabled", true, [](auto& z, auto&, bool on) { z.SetEnabled(on); }},
        {"bot collider disabled", true,
         [](auto&, auto& b, bool on) {
             // The parameter's type is deduced, so the compiler needs the word template to read
             // the angle bracket as a template argument list.
             b.template GetComponent<CircleCollider2D>()->SetEnabled(on);
         }},
        {"bot simulation off", true, [](auto&, auto& b, bool on) { b.SetSimulated(on); }},
        {"bot body disabled", true, [](auto&, auto& b, bool on) { b.SetEnabled(on); }},
        {"zone object off", true, [](auto& z, auto&, bool on) { z.sceneObject().SetActive(on); }},
        {"bot object off", true, [](auto&, auto& b, bool on) { b.sceneObject().SetActive(on); }},
        {"zone collider destroyed", false, [](auto& z, auto&, bool) { Destroy(z); }},
        {"bot collider destroyed", false,
         [](auto&, auto& b, bool) { Destroy(*b.template GetComponent<CircleCollider2D>()); }},
        {"bot destroyed", false, [](auto&, auto& b, bool) { Destroy(b.sceneObject()); }},
    };
    for (const auto& c : cases) {
        auto& zone = MakeZone("Zone", {0, 0}, {2, 2});
        zone.sceneObject().AddComponent<TriggerLog>(log);
        auto& bot = MakeCharacter("Bot", {0, 0});
        bot.sceneObject().AddComponent<TriggerLog>(log);
        Step(1, kStep);
        ASSERT_EQ(log.size(), 2u) << c.name;
        log.clear();
        c.act(zone, bot, false);
        // Several steps, so that an end call arriving late would be caught too.
        Step(5, kStep);
        EXPECT_TRUE(log.empty()) << c.name << ": " << log.front();
        EXPECT_EQ(Stats().triggerPairs, 0) << c.name;
        if (c.reversible) {
            c.act(zone, bot, true);
            Step(1, kStep);
            // The pair was dropped while switched off, so switching back on counts as a new
            // overlap and both sides are told again, though nothing has moved.
            EXPECT_EQ(log, (Lines{"Zone start Bot", "Bot start Zone"})) << c.name;
        }
        engine.ForEachObject([](SceneObject& o) { Destroy(o); });
        Step(1, kStep);
        log.clear();
    }
}

TEST_F(EngineTest, TriggerTracker_MovedTriggerStartsContactsAsItReachesBodies) {
    // A saw: a static trigger moved by its transform along a corridor of waiting bodies.
    auto& saw = MakeObject("Saw", {-1, 0}, 14);
    auto& blade = saw.AddComponent<CircleCollider2D>();
    blade.SetRadius(0.3f);
    blade.SetTrigger(true);
    saw.AddComponent<TriggerLog>(log);
    std::vector<float> gaps;
    saw.AddComponent<GapRecorder>(gaps);
    // The bodies stand at x = 1.0, 1.8 and 2.6.
    for (int i : {1, 2, 3}) MakeCharacter("Bot" + std::to_string(i), {0.2f + 0.8f * i, 0});
    saw.AddComponent<Runner>(1.5f);
    Step(200, kStep);
    // The order follows from the blade's centre: it touches a body 0.5 before the body's centre
    // and leaves it 0.5 after. That gives start 1 at 0.5, start 2 at 1.3, end 1 at 1.5, start 3 at
    // 2.1, end 2 at 2.3 and end 3 at 3.1.
    EXPECT_EQ(log, (Lines{"Saw start Bot1", "Saw start Bot2", "Saw end Bot1", "Saw start Bot3",
                          "Saw end Bot2", "Saw end Bot3"}));
    // Each start came in the step the blade first overlapped the body: no deeper than one
    // frame's travel (0.03).
    ASSERT_EQ(gaps.size(), 3u);
    for (float g : gaps) {
        // A start may come at bare touch, where rounding can leave a tiny positive gap.
        EXPECT_LE(g, 1e-5f);
        EXPECT_GT(g, -0.0301f);
    }
}

TEST_F(EngineTest, TriggerTracker_PairsNeedADynamicBody) {
    // Box2D makes no contact between kinematic and static bodies, sensors included.
    struct Case {
        // Body types given to the zone and to the character, in that order.
        RigidbodyType2D trigger, other;
        bool calls;
    } cases[] = {
        {RigidbodyType2D::Static, RigidbodyType2D::Dynamic, true},
        {RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic, true},
        {RigidbodyType2D::Dynamic, RigidbodyType2D::Dynamic, true},
        {RigidbodyType2D::Dynamic, RigidbodyType2D::Static, true},
        {RigidbodyType2D::Static, RigidbodyType2D::Kinematic, false},
        {RigidbodyType2D::Kinematic, RigidbodyType2D::Kinematic, false},
        {RigidbodyType2D::Kinematic, RigidbodyType2D::Static, false},
    };
    for (auto c : cases) {
        auto& zone = MakeZone("Zone", {0, 0}, {2, 2});
        zone.sceneObject().AddComponent<Rigidbody2D>().SetBodyType(c.trigger);
        zone.sceneObject().AddComponent<TriggerLog>(log);
        // Placed inside the zone from the beginning, so the body types alone decide whether calls
        // come.
        MakeCharacter("Bot", {0.5f, 0}).SetBodyType(c.other);
        Step(3, kStep);
        EXPECT_EQ(!log.empty(), c.calls) << int(c.trigger) << " " << int(c.other);
        engine.ForEachObject([](SceneObject& o) { Destroy(o); });
        Step(1, kStep);
        log.clear();
    }
}

TEST_F(EngineTest, TriggerTracker_CallsReachTheBodyObjectOfAChildCollider) {
    auto& bot = MakeCharacter("Bot", {0, 0});
    bot.sceneObject().AddComponent<TriggerLog>(log);
    auto& feeler = MakeObject("Feeler", {0, 2}, testing_support::kBotsLayer, &bot.sceneObject());
    auto& feelerCircle = feeler.AddComponent<CircleCollider2D>();
    feelerCircle.SetRadius(0.2f);
    feelerCircle.SetTrigger(true);
    feeler.AddComponent<TriggerLog>(log);
    auto& coin = MakeObject("Coin", {0, 2}, 11);
    coin.AddComponent<CircleCollider2D>().SetRadius(0.1f);
    coin.AddComponent<TriggerLog>(log);
    Step(1, kStep);
    // The bot's own circle at the origin is far from the coin at y = 2, so its line can only come
    // from the feeler. The coin hears once, and is given the feeler's collider rather than the
    // body's.
    EXPECT_EQ(log, (Lines{"Feeler start Coin", "Bot start Coin", "Coin start Feeler"}));
}

TEST_F(EngineTest, TriggerTracker_ObjectDestroyedDuringCallsGetsNoMore) {
    auto& zone = MakeZone("Start Zone", {0, 0}, {2, 2});
    zone.sceneObject().AddComponent<DestroyOnEnd>(log);
    auto& a = MakeCharacter("A", {0.5f, 0});
    auto& b = MakeCharacter("B", {-0.5f, 0});
    a.sceneObject().AddComponent<TriggerLog>(log);
    b.sceneObject().AddComponent<TriggerLog>(log);
    Step(1, kStep);
    log.clear();
    // Both leave in the same step; the zone goes with the first end, and so do its pairs.
    a.transform().SetLocalPosition({5, 0, 0});
    b.transform().SetLocalPosition({-5, 0, 0});
    Step(3, kStep);
    // A's own end call and both calls for B are dropped, although A and B still exist and carry
    // logs.
    EXPECT_EQ(log, (Lines{"Start Zone end A"}));
}

TEST_F(EngineTest, TriggerTracker_TriggerSwitchedOffDuringCallsSkipsTheRest) {
    auto& lesson = MakeZone("Lesson", {0, 0}, {2, 2});
    lesson.sceneObject().AddComponent<DisableOnStart>(log);
    MakeCharacter("A", {0.5f, 0}).sceneObject().AddComponent<TriggerLog>(log);
    MakeCharacter("B", {-0.5f, 0}).sceneObject().AddComponent<TriggerLog>(log);
    Step(5, kStep);
    // The calls still due in that step are skipped, including A's own start, and disabling the
    // collider brings no end call afterwards.
    EXPECT_EQ(log, (Lines{"Lesson start A"}));
}

TEST_F(EngineTest, TriggerTracker_LayerMatrixAndLayerChanges) {
    auto& zone = MakeZone("Coin", {0, 0}, {1, 1}, 11);
    zone.sceneObject().AddComponent<TriggerLog>(log);
    auto& bot = MakeCharacter("Bot", {0, 0});
    // Without a third argument the two layers ignore each other; passing false below undoes it.
    Physics2D::IgnoreLayerCollision(11, testing_support::kBotsLayer);
    Step(3, kStep);
    EXPECT_TRUE(log.empty());
    Physics2D::IgnoreLayerCollision(11, testing_support::kBotsLayer, false);
    // The body has been resting inside all along, so lifting the ban must be enough to start the
    // pair without any movement.
    Step(1, kStep);
    EXPECT_EQ(log, (Lines{"Coin start Bot"}));
    // Moving the body to a layer that ignores the zone ends the pair, once.
    Physics2D::IgnoreLayerCollision(11, 0);
    bot.sceneObject().layer = 0;
    Step(3, kStep);
    // Unlike switching a collider off, a layer change does report the end.
    EXPECT_EQ(log, (Lines{"Coin start Bot", "Coin end Bot"}));
}

TEST_F(EngineTest, TriggerTracker_SceneLoadEndsEverythingSilently) {
    SceneManager::SetBuildList(
        {{"Game",
          [this] {
              MakeZone("Zone", {0, 0}, {2, 2}).sceneObject().AddComponent<TriggerLog>(log);
              for (int i = 0; i < 3; ++i)
                  MakeCharacter("Bot", {0.4f * i, 0}).sceneObject().AddComponent<TriggerLog>(log);
          }},
         {"Results", [] {}}});
    SceneManager::LoadSceneImmediately(0);
    Step(1, kStep);
    // Three bodies in the zone, each pair logged by both sides.
    ASSERT_EQ(log.size(), 6u);
    log.clear();
    SceneManager::LoadScene(1);
    Step(3, kStep);
    EXPECT_TRUE(log.empty()) << log.front();
    auto s = Stats();
    EXPECT_EQ(s.bodies, 0);
    EXPECT_EQ(s.colliders, 0);
    EXPECT_EQ(s.triggerPairs, 0);
}
