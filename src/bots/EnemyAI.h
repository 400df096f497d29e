#pragma once
// A bot's brain. Each physics step it turns what its rays saw into tasks, then works on the
// task at the head of its list: the newest task goes in front, so the latest sighting takes
// over and older plans resume once it is done.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {
class Collider2D;
namespace pathfinding {
class AIPath;
}
}  // namespace platform

namespace game {

class EnemyView;
class EnemyDestinationSetter;
class PlayerAbility;

class EnemyAI : public platform::Component {
public:
    enum class Behaviors : int32_t { Agressive = 0, Ignore = 1, Runner = 2 };
    enum class Tasks : int32_t { Chase = 0, Walk = 1, UseAbility = 2, Wait = 3 };

    /// Nothing, a point or vector, or seconds; the kind says which it must be.
    using Payload = std::variant<std::monostate, platform::Vec2, float>;

    struct Task {
        Tasks taskType = Tasks::Walk;
        Payload data;

        Task() = default;
        Task(Tasks type, Payload payload) : taskType(type), data(payload) {}
        /// Same kind and the same payload, points compared exactly.
        bool operator==(const Task&) const = default;
    };

    platform::Ref<EnemyView> view;
    platform::Ref<platform::pathfinding::AIPath> agent;
    platform::Ref<game::EnemyDestinationSetter> EnemyDestinationSetter;
    platform::Ref<game::PlayerAbility> PlayerAbility;
    /// Layers on which a hit object counts as something to collect (never layer 0: claimed).
    uint32_t CollectObjectsLayerMask = 0;
    /// The agent's top speed, restored when a wait ends.
    float NormalSpeed = 1;
    Behaviors EnemyBehavior = Behaviors::Agressive;
    /// A rival seen at this distance or closer is met with the ability instead of chased.
    float useAbilityRadius = 1;
    /// Pending tasks; index 0 is the one being worked on.
    std::vector<Task> TaskQueue;
    Task currentTask;
    /// Seconds spent in the current wait.
    float timer = 0;

    /// Which ability the template gave the bot ("dash", "freeze", "hypnotize"), for the tools.
    std::string abilityName;

    /// Path searches of every bot's agent since start-up: the tools' cost figure.
    static inline uint64_t searches = 0;

    /// "Agressive", "Ignore" or "Runner", as content and the tools spell them.
    static const char* BehaviorName(Behaviors b);
    /// The behaviour named `name`; false when there is none of that name.
    static bool ParseBehavior(const std::string& name, Behaviors& out);

    static bool IsChase(const Task& task) { return task.taskType == Tasks::Chase; }

    void OnCreate() override;
    void PhysicsStep() override;

    // The brain has no callers of its own; these are open for tests and tools.
    void AddTask(const Task& task);
    void ProcessVision();
    void DoTasks();
    /// A reaction for a ray that sees open space, kept for the `Runner` behaviour: nothing
    /// calls it yet, and its payload-less `UseAbility` task is never retired.
    void SeeSpace(int i);

private:
    void SeeCoin(int i);
    void SeePlayer(int i);
    void Steer(platform::Vec2 point);
    void DropHead();
    void DropBadTask(const char* expected);
    platform::Vec2 Position() const;

    std::vector<platform::Collider2D*> overlaps_;  // reused by SeeCoin: no allocation per step
};

}  // namespace game
