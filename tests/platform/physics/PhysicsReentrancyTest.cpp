// Physics state changed from inside engine calls: trigger receivers tearing down, moving or
// rebuilding either side of a pair, and bodies going away under the colliders riding them.
#include <functional>
#include <string>
#include <vector>

#include "PhysicsScene.h"

using namespace platform;
using testing_support::EngineTest;
using testing_support::MakeCharacter;
using testing_support::MakeObject;
using testing_support::MakeZone;
using testing_support::TriggerLog;

namespace {

constexpr double kStep = 0.02;  // one frame = one physics step
using Lines = std::vector<std::string>;

/// Runs `act(self, other)` at its first trigger start, after logging it.
class ActOnStart : public TriggerLog {
public:
    using Act = std::function<void(Collider2D& self, Collider2D& other)>;
    // Keeps its own copy of the callback, moved in, and hands the log on to the base class, so
    // both sides of a pair write to one list in call order.
    ActOnStart(std::vector<std::string>& log, Act act) : TriggerLog(log), act_(std::move(act)) {}
    void OnTriggerStart(Collider2D& other) override {
        TriggerLog::OnTriggerStart(other);
        if (!act_) return;
        // The callback is taken out of the member before it runs, so a start that arrives during
        // or after it is only logged. The local also keeps the callable alive if the action
        // destroys things around this component.
        auto act = std::exchange(act_, nullptr);
        act(*GetComponent<Collider2D>(), other);
    }

private:
    Act act_;
};

struct Case {
    const char* name;
    ActOnStart::Act act;
    Lines expected;  // every call over the test's steps
};

// Each case runs in a freshly loaded scene and compares the whole log, so a missing, repeated or
// extra call fails. The Zone is told first and acts within that call. Where the action breaks the
// pair, the Bot gets no start and neither side gets an end; where the pair survives, the Bot's
// start still follows.
TEST_F(EngineTest, TriggerTracker_ReceiverChangingEitherSideMidCallStaysConsistent) {
    const Case cases[] = {
        {"destroy the other object",
         [](Collider2D&, Collider2D& o) { Destroy(o.sceneObject()); },
         {"Zone start Bot"}},
        {"switch the other object off",
         [](Collider2D&, Collider2D& o) { o.sceneObject().SetActive(false); },
         {"Zone start Bot"}},
        {"stop the other body's simulation",
         [](Collider2D&, Collider2D& o) { o.attachedRigidbody()->SetSimulated(false); },
         {"Zone start Bot"}},
        {"destroy own collider",
         [](Collider2D& s, Collider2D&) { Destroy(s); },
         {"Zone start Bot"}},
        {"move the other body under a new parent",
         [](Collider2D&, Collider2D& o) {
             o.transform().SetParent(&SceneObject::Create("Holder").transform());
         },
         {"Zone start Bot", "Bot start Zone"}},
        {"add a second trigger to self",
         [](Collider2D& s, Collider2D&) {
             // The new circle, radius 0.5 at the Zone's centre, also overlaps the Bot: their
             // centres are 0.3 apart and the radii add up to 0.7. That second pair logs its own
             // two starts, and the action does not run again.
             auto& extra = s.sceneObject().AddComponent<CircleCollider2D>();
             extra.SetRadius(0.5f);
             extra.SetTrigger(true);
         },
         {"Zone start Bot", "Bot start Zone", "Zone start Bot", "Bot start Zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneManager::SetBuildList({{"Play", [] {}}});
        SceneManager::LoadSceneImmediately(0);
        log.clear();
        // The Bot starts well inside the 2 x 2 Zone, so the pair begins without any movement.
        MakeZone("Zone", {0, 0}, {2, 2}).sceneObject().AddComponent<ActOnStart>(log, c.act);
        MakeCharacter("Bot", {0.3f, 0}).sceneObject().AddComponent<TriggerLog>(log);
        Step(4, kStep);
        EXPECT_EQ(log, c.expected);
        // Whatever is left tears down without calls and without leftovers in the world.
        log.clear();
        // Loading the scene again removes what the case left, including objects the action made
        // such as "Holder". The counts are read one step later.
        SceneManager::LoadSceneImmediately(0);
        Step(1, kStep);
        EXPECT_TRUE(log.empty());
        auto s = PhysicsWorld::Get().stats();
        EXPECT_EQ(s.bodies, 0);
        EXPECT_EQ(s.colliders, 0);
        EXPECT_EQ(s.triggerPairs, 0);
    }
}

}  // namespace

namespace {

TEST_F(EngineTest, Rigidbody2D_RidersOutliveTheirBodyGoingAway) {
    struct Case {
        const char* name;
        void (*act)(Rigidbody2D& body, SceneObject& rider);
        bool queried;  // riders of a body out of the simulation are out of queries too
    };
    const Case cases[] = {
        {"body destroyed", [](Rigidbody2D& b, SceneObject&) { Destroy(b); }, true},
        {"body disabled", [](Rigidbody2D& b, SceneObject&) { b.SetEnabled(false); }, false},
        {"body not simulated", [](Rigidbody2D& b, SceneObject&) { b.SetSimulated(false); }, false},
        {"rider moved off",
         [](Rigidbody2D&, SceneObject& r) {
             r.transform().SetParent(static_cast<Transform*>(nullptr));
         },
         true},
        {"rider moved under another body",
         [](Rigidbody2D&, SceneObject& r) {
             // The rider keeps its world position under the new parent, so it is still looked up
             // near (0, 1), far from "Other" at (4, 4).
             r.transform().SetParent(&MakeCharacter("Other", {4, 4}).transform());
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneManager::SetBuildList({{"Play", [] {}}});
        SceneManager::LoadSceneImmediately(0);
        auto& bot = MakeCharacter("Bot", {0, 0});
        auto& rider = MakeObject("Rider", {0, 1}, testing_support::kBotsLayer, &bot.sceneObject());
        // With radius 0.2 on both circles and centres 1 apart, the 0.05 probe at the rider's
        // centre cannot touch the Bot's own collider.
        rider.AddComponent<CircleCollider2D>().SetRadius(0.2f);
        // The rider must already be in the world as part of the Bot's body before the action takes
        // that body away.
        Step(2, kStep);
        // The first case destroys only the body component, so the Bot's object and its child rider
        // remain, but `bot` must not be used after this call.
        c.act(bot, rider);
        Step(2, kStep);
        // The rider is found where it stands, by the shape it has now.
        Collider2D* found = Physics2D::OverlapCircle(rider.transform().position().xy(), 0.05f, ~0u);
        EXPECT_EQ(found, c.queried ? rider.GetComponent<Collider2D>() : nullptr);
        SceneManager::LoadSceneImmediately(0);
        Step(1, kStep);
        auto s = PhysicsWorld::Get().stats();
        EXPECT_EQ(s.bodies, 0);
        EXPECT_EQ(s.colliders, 0);
    }
}

}  // namespace
