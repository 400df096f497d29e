/*
 * Drives a bot through one list of tasks. Each physics step ProcessVision reads the ray hits in
 * the view, SeeCoin and SeePlayer turn them into walks, chases or ability uses through AddTask,
 * and DoTasks then works on the front task only. Movement is indirect: Steer moves the navigation
 * marker and asks the agent for a path. The timer belongs to the wait at the front and is back at
 * zero when that wait ends.
 */
#include "bots/EnemyAI.h"

#include <algorithm>

#include "bots/EnemyDestinationSetter.h"
#include "bots/EnemyView.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/pathfinding/AIPath.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "player/PlayerAbility.h"

namespace game {

using platform::Vec2;

namespace {
constexpr float kArrival = 0.2f;            // close enough to a task point, world units
constexpr float kSameDestination = 1e-10f;  // squared: points 0.00001 apart count as moved
constexpr float kSpeedRamp = 0.1f;          // speed lost per physics step while waiting

bool InMask(uint32_t mask, int layer) {
    // Masking with 31 keeps the shift inside the 32-bit word, as a shift of 32 or more is
    // undefined. Layer 5 tests bit 5, and layer 33 would test bit 1.
    return (mask & (1u << (layer & 31))) != 0;
}
}  // namespace

const char* EnemyAI::BehaviorName(Behaviors b) {
    switch (b) {
        case Behaviors::Agressive:
            return "Agressive";
        case Behaviors::Ignore:
            return "Ignore";
        case Behaviors::Runner:
            return "Runner";
    }
    return "";
}

bool EnemyAI::ParseBehavior(const std::string& name, Behaviors& out) {
    // Compares against BehaviorName, so the spellings live in one place. On failure `out` keeps
    // its old value.
    for (Behaviors b : {Behaviors::Agressive, Behaviors::Ignore, Behaviors::Runner})
        if (name == BehaviorName(b)) {
            out = b;
            return true;
        }
    return false;
}

void EnemyAI::OnCreate() {
    // Room for the plans and claims of a busy step, so that steps do not allocate.
    TaskQueue.reserve(16);
    overlaps_.reserve(16);
    // An assigned view wins, then one already on the bot, and failing both a new one is added.
    if (!view) view = GetComponent<EnemyView>();
    if (!view) view = &sceneObject().AddComponent<EnemyView>();
    if (agent) agent->onSearchPath.AddListener(*this, [] { ++searches; });
    if (EnemyDestinationSetter) AddTask({Tasks::Walk, EnemyDestinationSetter->SetDestination()});
}

void EnemyAI::PhysicsStep() {
    // Vision comes first, so that a sighting is acted on in the same step.
    ProcessVision();
    DoTasks();
}

Vec2 EnemyAI::Position() const {
    return transform().position().xy();
}

void EnemyAI::AddTask(const Task& task) {
    // A wait at the front holds its place and new work goes right behind it: Wait, Walk A plus
    // Chase B gives Wait, Chase B, Walk A. Without a wait the new task becomes the front.
    const bool waitHead = !TaskQueue.empty() && TaskQueue.front().taskType == Tasks::Wait;
    switch (task.taskType) {
        case Tasks::Chase:
        case Tasks::Walk:
        case Tasks::UseAbility:
            TaskQueue.insert(TaskQueue.begin() + (waitHead ? 1 : 0), task);
            break;
        case Tasks::Wait:
            // A running wait is never stacked on: it starts over with its own length.
            if (waitHead)
                timer = 0;
            else
                TaskQueue.insert(TaskQueue.begin(), task);
            break;
        default:
            break;
    }
}

void EnemyAI::ProcessVision() {
    if (!view) return;
    for (int i = 0; i < EnemyView::kSlots; ++i) {
        const platform::RayHit& hit = view->views[i];
        if (!hit.hit) continue;
        const platform::Collider2D* collider = hit.collider.get();
        if (!collider) continue;
        const platform::SceneObject& seen = collider->sceneObject();
        // The layer is read from the collider's object and the tag from the hit object; both must
        // fit. A coin claimed through an earlier ray of this step has lost its layer and fails
        // here.
        if (InMask(CollectObjectsLayerMask, seen.layer) && hit.hitObject &&
            hit.hitObject->CompareTag("Coin"))
            SeeCoin(i);
        if (seen.CompareTag("Player") || seen.CompareTag("Enemy")) SeePlayer(i);
    }
}

void EnemyAI::SeeCoin(int i) {
    const platform::SceneObject* coin = view->views[i].hitObject.get();
    if (!coin) return;
    const Vec2 c = coin->transform().position().xy();
    // The claim covers a circle around the coin with the bot's x scale as its radius, so other
    // collectables inside it are claimed too, under the one walk to this coin.
    platform::Physics2D::OverlapCircleAll(c, transform().localScale().x, overlaps_,
                                          platform::Physics2D::kAllLayers);
    // Off the collectable layers, no other bot takes it for a coin: only this one goes.
    for (platform::Collider2D* found : overlaps_)
        if (InMask(CollectObjectsLayerMask, found->sceneObject().layer))
            found->sceneObject().layer = 0;
    // The exact comparison keeps a second walk to the very same point out of the list.
    const Task walk{Tasks::Walk, c};
    if (std::find(TaskQueue.begin(), TaskQueue.end(), walk) == TaskQueue.end()) AddTask(walk);
}

void EnemyAI::SeePlayer(int i) {
    if (EnemyBehavior != Behaviors::Agressive) return;
    // While the ability cools down an aggressive bot ignores rivals altogether.
    if (!PlayerAbility || !PlayerAbility->AbilityAvailable()) return;
    const platform::SceneObject* rival = view->views[i].hitObject.get();
    if (!rival) return;
    const Vec2 at = rival->transform().position().xy();
    // Within the radius the task carries the direction to the rival, not a place, because DoTasks
    // uses it to turn the bot.
    if (view->views[i].distance <= useAbilityRadius) {
        AddTask({Tasks::UseAbility, at - Position()});
        return;
    }
    // Old chases go before the new one is added, so at most one remains and it holds the latest
    // sighting. Walks stay and resume afterwards.
    std::erase_if(TaskQueue, IsChase);
    AddTask({Tasks::Chase, at});
}

void EnemyAI::SeeSpace(int i) {
    if (i != 0 || EnemyBehavior != Behaviors::Runner) return;
    if (!PlayerAbility || !PlayerAbility->AbilityAvailable()) return;
    platform::Log::Debug("Jump!");
    AddTask({Tasks::UseAbility, std::monostate{}});
}

void EnemyAI::DropHead() {
    TaskQueue.erase(TaskQueue.begin());
}

// A task with the wrong payload has to leave the list, since at the front it would hold up all
// older plans.
void EnemyAI::DropBadTask(const char* expected) {
    platform::Log::Error(std::string("EnemyAI: dropped a task whose payload is not ") + expected);
    DropHead();
}

void EnemyAI::DoTasks() {
    // An empty list is refilled with a new destination, so a bot that has finished its plans keeps
    // moving.
    if (TaskQueue.empty() && EnemyDestinationSetter)
        AddTask({Tasks::Walk, EnemyDestinationSetter->SetDestination()});
    if (TaskQueue.empty()) return;
    currentTask = TaskQueue.front();
    switch (currentTask.taskType) {
        case Tasks::Chase:
        case Tasks::Walk: {
            const Vec2* point = std::get_if<Vec2>(&currentTask.data);
            if (!point) return DropBadTask("a point");
            const bool near = Vec2::Distance(Position(), *point) < kArrival;
            // A chase ends on distance alone, while a walk also needs the agent to report the end
            // of its path. At 0.15 from the point a chase is done; at 0.25 neither is.
            const bool done = currentTask.taskType == Tasks::Chase
                                  ? near
                                  : near && agent && agent->reachedEndOfPath();
            if (done) return DropHead();
            return Steer(*point);
        }
        case Tasks::UseAbility:
            if (EnemyBehavior == Behaviors::Agressive) {
                const Vec2* v = std::get_if<Vec2>(&currentTask.data);
                if (!v) return DropBadTask("a vector");
                // The bot turns before the ability fires, so it already faces the rival's seen
                // position when UseAbility runs.
                transform().SetRotationZ(platform::mathf::FacingAngle(v->Normalized()));
                DropHead();
                if (PlayerAbility) PlayerAbility->UseAbility();
                // Chases are dropped after the ability is used, and the bot falls back to its
                // remaining walks or, with none left, to a new destination next step.
                std::erase_if(TaskQueue, IsChase);
            } else if (EnemyBehavior == Behaviors::Runner) {
                if (PlayerAbility) PlayerAbility->UseAbility();
            }
            return;
        case Tasks::Wait: {
            const float* seconds = std::get_if<float>(&currentTask.data);
            if (!seconds) return DropBadTask("seconds");
            if (!agent) return DropHead();
            // The agent brakes by a fixed amount per step instead of stopping at once: from a top
            // speed of 1 it takes about ten steps to stand still. The test against the ramp keeps
            // the speed from going below zero.
            if (timer < *seconds) {
                agent->maxSpeed = agent->maxSpeed <= kSpeedRamp ? 0 : agent->maxSpeed - kSpeedRamp;
                timer += platform::Time::fixedDeltaTime();
                return;
            }
            // Both resets matter: the agent would otherwise stay slowed or stopped, and the next
            // wait would start with time already used up.
            agent->maxSpeed = NormalSpeed;
            timer = 0;
            return DropHead();
        }
        default:
            return DropHead();
    }
}

void EnemyAI::Steer(Vec2 point) {
    if (!agent || !EnemyDestinationSetter) return;
    const Vec2 destination = agent->destination.xy();
    // A walk calls this on every physics step, so leaving early when the agent already heads for
    // the point saves a path search each time.
    if ((destination - point).SqrLength() < kSameDestination) return;
    EnemyDestinationSetter->SetDestination(point);
    agent->SearchPath();
}

}  // namespace game
