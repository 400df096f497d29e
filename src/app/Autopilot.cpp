#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <queue>
#include <utility>

#include "app/DumpUi.h"
#include "bots/Enemy.h"
#include "content/PlayerHud.h"
#include "maze/PressurePlate.h"
#include "maze/Saw.h"
#include "maze/Spikes.h"
#include "platform/Objects.h"
#include "platform/SceneObject.h"
#include "platform/app/FrameLoop.h"
#include "platform/input/Input.h"
#include "platform/pathfinding/AstarPath.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "player/PlayerHolder.h"
#include "round/Coin.h"
#include "round/DieOverlay.h"
#include "round/Exit.h"

namespace app {
namespace {

using platform::Vec2;

/// The control named `name` that a finger could press now, or null.
/// A pointer into `ui`: a temporary list would leave it dangling, so none is taken.
const UiElement* Pressable(std::vector<UiElement>&& ui, const std::string& name) = delete;
const UiElement* Pressable(const std::vector<UiElement>& ui, const std::string& name) {
    for (auto it = ui.rbegin(); it != ui.rend(); ++it)
        if (it->object->name == name && it->visible && it->interactable) return &*it;
    return nullptr;
}

// A tap on the offer that the advert has not answered yet is tried again after this many
// frames (the advert may still have been loading).
constexpr int kOfferRetryFrames = 30;

}  // namespace

void Autopilot::Tap(Vec2 canvasPoint) {
    const Vec2 at = platform::Canvas::CanvasToScreen(canvasPoint);
    platform::Input::PressPointer(at);
    platform::Input::ReleasePointer();
}

void Autopilot::LetGo() {
    if (holding_) platform::Input::ReleasePointer();
    holding_ = false;
}

void Autopilot::BeforeFrame() {
    if (AnswerOffer()) return;
    auto* holder = platform::FindObjectOfType<game::PlayerHolder>();
    platform::SceneObject* player = holder ? holder->player() : nullptr;
    if (player && (!player->activeInHierarchy() || !player->CompareTag("Player"))) player = nullptr;
    platform::Joystick* stick = holder ? holder->Joystick.get() : nullptr;
    if (!player || !stick || !stick->isActiveAndEnabled()) {
        // Nothing to steer (menus, loading, death): lift the thumb and plan afresh later.
        LetGo();
        path_.Clear();
        return;
    }
    // The stick took the thumb off (a revive resets the controls): press again.
    if (holding_ && !stick->isHeld()) holding_ = false;
    auto* astar = platform::pathfinding::AstarPath::active();
    auto* grid = astar ? astar->FirstGridGraph() : nullptr;
    const float node = grid ? grid->nodeSize() : 1.0f;
    const Vec2 at = player->transform().position().xy();
    if (holder->AbilityButton && TapAbility(at, node)) return;
    Steer(*player, node);
}

bool Autopilot::AnswerOffer() {
    auto* overlay = platform::FindObjectOfType<game::DieOverlay>();
    if (!overlay || !overlay->OfferShown()) {
        offerAnswered_ = false;
        return false;
    }
    LetGo();
    if (offerAnswered_ && ++framesSinceTap_ < kOfferRetryFrames) return true;
    const std::string choice = settings_.declineRevive ? "Decline" : "Watch Advert";
    const auto onScreen = ListUi();  // kept alive: e points into it
    if (const UiElement* e = Pressable(onScreen, choice)) {
        Tap(e->rect.center());
        offerAnswered_ = true;
        framesSinceTap_ = 0;
    }
    return true;
}

bool Autopilot::TapAbility(Vec2 at, float node) {
    auto* holder = platform::FindObjectOfType<game::PlayerHolder>();
    platform::Button& button = *holder->AbilityButton;
    // A thumb sees the countdown on the button and does not tap while it runs.
    if (!button.isActiveAndEnabled() || !button.interactable) return false;
    const float range = settings_.abilityRange * node;
    bool botNear = false;
    for (game::Enemy* bot : platform::FindObjectsOfType<game::Enemy>())
        if (Vec2::Distance(bot->transform().position().xy(), at) <= range) {
            botNear = true;
            break;
        }
    if (!botNear) return false;
    const auto onScreen = ListUi();  // kept alive: e points into it
    const UiElement* e = Pressable(onScreen, button.sceneObject().name);
    if (!e) return false;
    // One finger: off the stick, tap the button, back on the stick next frame.
    LetGo();
    Tap(e->rect.center());
    return true;
}

namespace {

using platform::pathfinding::GridGraph;
using platform::pathfinding::GridPoint;

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = Vec2::Dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Vec2::Distance(p, a + ab * t);
}

/// Adds the bit `value` to the nodes within `reach` of the segment a-b.
void MarkNear(const GridGraph& grid, std::vector<std::uint8_t>& marks, Vec2 a, Vec2 b, float reach,
              std::uint8_t value) {
    const Vec2 lo{std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach};
    const Vec2 hi{std::max(a.x, b.x) + reach, std::max(a.y, b.y) + reach};
    const auto rect = grid.NodesInBox(lo, hi);
    for (int y = rect.yMin; y <= rect.yMax; ++y)
        for (int x = rect.xMin; x <= rect.xMax; ++x) {
            auto& m = marks[static_cast<size_t>(y * grid.width() + x)];
            if (SegmentDistance(grid.NodePosition({x, y}), a, b) <= reach) m |= value;
        }
}

Vec2 Flat(platform::Vec3 v) {
    return {v.x, v.y};
}

// What lies on a node of the hazard grid, one bit each: a pressure plate; the reach of a trap
// that a plate can spring (spikes in their wall, a saw's corridor before it runs); a running
// trap's reach.
constexpr std::uint8_t kPlate = 1, kSpringable = 2, kRunning = 4;
// What a step onto such a node costs on top of its length, in node sizes: a plate is worth a
// long way round, a trap that a plate (anyone's foot) can spring a shorter one.
constexpr float kPlateCost = 8, kSpringableCost = 2;

/// The cheapest way on `grid` from `start` to `goal` where stepping onto a node costs its
/// length plus `extra(node)`: A* with the octile distance, which never overestimates. Fills
/// `nodes` from start to goal; false when there is none.
template <class Extra>
bool CheapestWay(const GridGraph& grid, GridPoint start, GridPoint goal, Extra&& extra,
                 std::vector<GridPoint>& nodes) {
    nodes.clear();
    const int w = grid.paddedWidth();
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(grid.depth() + 2);
    std::vector<float> cost(count, std::numeric_limits<float>::infinity());
    std::vector<int> from(count, -1);
    const auto h = [&](GridPoint p) {
        const float dx = static_cast<float>(std::abs(p.x - goal.x));
        const float dy = static_cast<float>(std::abs(p.y - goal.y));
        return std::max(dx, dy) + 0.41421356f * std::min(dx, dy);
    };
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const int s = grid.Padded(start), g = grid.Padded(goal);
    cost[static_cast<size_t>(s)] = 0;
    open.push({h(start), s});
    const std::uint8_t* moves = grid.moveData();
    while (!open.empty()) {
        const auto [f, i] = open.top();
        open.pop();
        if (i == g) break;
        const GridPoint p = grid.Unpadded(i);
        if (f > cost[static_cast<size_t>(i)] + h(p) + 1e-4f) continue;  // a stale entry
        for (int d = 0; d < 8; ++d) {
            if (!(moves[i] & (1u << d))) continue;
            const GridPoint q{p.x + platform::pathfinding::direction::kDx[d],
                              p.y + platform::pathfinding::direction::kDy[d]};
            const int j = grid.Padded(q);
            const float step = (d % 2 == 0 ? 1.0f : 1.41421356f) + extra(q);
            if (cost[static_cast<size_t>(i)] + step < cost[static_cast<size_t>(j)]) {
                cost[static_cast<size_t>(j)] = cost[static_cast<size_t>(i)] + step;
                from[static_cast<size_t>(j)] = i;
                open.push({cost[static_cast<size_t>(j)] + h(q), j});
            }
        }
    }
    if (s != g && from[static_cast<size_t>(g)] < 0) return false;
    for (int i = g; i != -1; i = i == s ? -1 : from[static_cast<size_t>(i)])
        nodes.push_back(grid.Unpadded(i));
    std::reverse(nodes.begin(), nodes.end());
    return true;
}

}  // namespace

void Autopilot::MarkHazards(const GridGraph& grid) {
    if (safe_.width() != grid.width() || safe_.depth() != grid.depth() ||
        safe_.nodeSize() != grid.nodeSize()) {
        safe_.SetDimensions(grid.width(), grid.depth(), grid.nodeSize());
        safe_.diagonalMovement = grid.diagonalMovement;
        safe_.obstacleLayerMask = grid.obstacleLayerMask;
        safe_.collisionDiameter = grid.collisionDiameter;
    }
    hazard_.assign(static_cast<size_t>(grid.nodeCount()), 0);
    const float margin = settings_.trapMargin * grid.nodeSize();
    for (game::Saw* saw : platform::FindObjectsOfType<game::Saw>()) {
        using Phase = game::Saw::Phase;
        if (saw->phase == Phase::Off) continue;
        const auto& tf = saw->transform();
        const Vec2 at = Flat(tf.position());
        // Where the blade is still to go: down its corridor, unless it is on its way back. A
        // saw still in its wall has all of its corridor to come, whenever a plate calls it.
        Vec2 end = at;
        if (saw->phase == Phase::Running) end = Flat(saw->startPos) - tf.up() * saw->dist;
        if (saw->phase == Phase::ComingOut || saw->phase == Phase::Waiting)
            end = at - tf.up() * saw->dist;
        const bool running = saw->phase != Phase::Waiting;
        const float radius = running ? saw->normalSize : 0.5f * grid.nodeSize();
        MarkNear(grid, hazard_, at, end, radius + margin, running ? kRunning : kSpringable);
    }
    for (game::Spikes* spikes : platform::FindObjectsOfType<game::Spikes>()) {
        if (spikes->phase == game::Spikes::Phase::NotSetUp) continue;
        // The box the spikes fill when out, turned as they are; out, or able to come out at
        // the step of a foot on their cell's plate.
        const auto& tf = spikes->transform();
        const Vec2 reach = std::abs(tf.right().x) > 0.5f
                               ? spikes->normalSize * 0.5f
                               : Vec2{spikes->normalSize.y, spikes->normalSize.x} * 0.5f;
        const Vec2 c = Flat(spikes->startPos);
        const float along = std::min(reach.x, reach.y);
        const Vec2 axis = reach.x >= reach.y ? Vec2{reach.x - along, 0} : Vec2{0, reach.y - along};
        MarkNear(grid, hazard_, c - axis, c + axis, along + margin,
                 spikes->Activated ? kRunning : kSpringable);
    }
    // A plate springs a trap on whoever crosses it: off the way, unless there is no other.
    for (game::PressurePlate* plate : platform::FindObjectsOfType<game::PressurePlate>()) {
        auto* trigger = plate->GetComponent<platform::Collider2D>();
        if (!trigger || !trigger->isActiveAndEnabled()) continue;
        const auto box = trigger->bounds();
        const Vec2 half = box.extents();
        MarkNear(grid, hazard_, box.center - Vec2{half.x, 0}, box.center + Vec2{half.x, 0},
                 half.y + 0.5f * grid.nodeSize(), kPlate);
    }
    const auto all = platform::pathfinding::GridRect{0, 0, grid.width() - 1, grid.depth() - 1};
    safe_.SetWalkableWhere(
        all, [&](GridPoint p) { return grid.IsWalkable(p) && (Hazard(p) & kRunning) == 0; });
}

std::uint8_t Autopilot::Hazard(GridPoint p) const {
    return hazard_[static_cast<size_t>(p.y * safe_.width() + p.x)];
}

bool Autopilot::SearchAround(Vec2 from, Vec2 to) {
    search_.Clear();
    // A goal in a running trap's reach is not moved beside it, as a search moves a blocked end:
    // a coin under a saw waits for the next plan.
    if (!safe_.IsOnGrid(to) || (Hazard(safe_.NodeAt(to)) & kRunning)) return false;
    auto snap = [&](Vec2 p) -> std::optional<GridPoint> {
        if (safe_.IsOnGrid(p) && safe_.IsWalkable(safe_.NodeAt(p))) return safe_.NodeAt(p);
        return safe_.NearestWalkable(p, 4);
    };
    const auto start = snap(from), goal = snap(to);
    if (!start || !goal) return false;
    const auto extra = [this](GridPoint q) {
        const std::uint8_t h = Hazard(q);
        return ((h & kPlate) ? kPlateCost : 0.0f) + ((h & kSpringable) ? kSpringableCost : 0.0f);
    };
    if (!CheapestWay(safe_, *start, *goal, extra, search_.nodes)) return false;
    search_.found = true;
    // Through the corners of the node path, as the game's own searches give it.
    auto& points = search_.vectorPath;
    points.push_back(from);
    if (safe_.NodeAt(from) != *start) points.push_back(safe_.NodePosition(*start));
    const auto& nodes = search_.nodes;
    for (size_t i = 1; i + 1 < nodes.size(); ++i) {
        const GridPoint a = nodes[i - 1], b = nodes[i], c = nodes[i + 1];
        if (b.x - a.x != c.x - b.x || b.y - a.y != c.y - b.y)
            points.push_back(safe_.NodePosition(b));
    }
    points.push_back(safe_.NodeAt(to) == *goal ? to : safe_.NodePosition(*goal));
    return true;
}

void Autopilot::Plan(Vec2 at, float node) {
    auto* astar = platform::pathfinding::AstarPath::active();
    GridGraph* grid = astar ? astar->FirstGridGraph() : nullptr;
    if (!grid) return;
    astar->FlushGraphUpdates();
    MarkHazards(*grid);
    waiting_ = false;
    // A coin close by is worth a few steps, when the way to it is short too (not round a wall).
    const game::Coin* nearest = nullptr;
    float best = settings_.coinDetour * node;
    for (game::Coin* coin : platform::FindObjectsOfType<game::Coin>()) {
        const float d = Vec2::Distance(coin->sceneObject().transform().position().xy(), at);
        if (d < best) {
            best = d;
            nearest = coin;
        }
    }
    if (nearest) {
        const Vec2 c = nearest->sceneObject().transform().position().xy();
        if (SearchAround(at, c) &&
            search_.nodes.size() <= static_cast<size_t>(2 * settings_.coinDetour)) {
            Adopt(c);
            return;
        }
    }
    auto* exit = platform::FindObjectOfType<game::Exit>();
    if (!exit) return;
    const Vec2 e = exit->sceneObject().transform().position().xy();
    if (SearchAround(at, e)) {
        framesWaited_ = 0;
        Adopt(e);
        return;
    }
    // Only a running trap stands in the way: wait where the player is, clear of it, for a while
    // (a saw is through its corridor in seconds; the zone does not wait for ever).
    const GridPoint here = grid->NodeAt(at);
    const GridGraph& safe = safe_;
    const bool hereSafe = grid->Contains(here) && safe.IsWalkable(here);
    if (framesWaited_ < settings_.waitFrames) {
        if (hereSafe) {
            waiting_ = true;
            path_.Clear();
            return;
        }
        // Too close to it to wait here: back off to the nearest node clear of it first.
        if (auto clear = safe.NearestWalkable(at, 8);
            clear && astar->SearchPath(at, safe.NodePosition(*clear), search_)) {
            Adopt(safe.NodePosition(*clear));
            return;
        }
    }
    // A search can fail for a moment (a trap closing the only way, the player brushing a wall
    // node): then the way found before still leads on.
    if (astar->SearchPath(at, e, search_)) Adopt(e);
}

void Autopilot::Adopt(Vec2 target) {
    target_ = target;
    std::swap(path_, search_);
    waypoint_ = path_.vectorPath.size() > 1 ? 1 : 0;
}

void Autopilot::Steer(const platform::SceneObject& player, float node) {
    const Vec2 at = player.transform().position().xy();
    if ((!path_.found && !waiting_) || ++framesSincePlan_ >= settings_.replanFrames ||
        (path_.found && waypoint_ >= path_.vectorPath.size())) {
        framesSincePlan_ = 0;
        Plan(at, node);
    }
    Vec2 goal = at;
    if (path_.found && !path_.vectorPath.empty()) {
        const auto& points = path_.vectorPath;
        // Waypoints are corners of the node path: once near one, head for the next.
        while (waypoint_ + 1 < points.size() && Vec2::Distance(points[waypoint_], at) < 0.3f * node)
            ++waypoint_;
        goal = points[std::min(waypoint_, points.size() - 1)];
    } else if (!waiting_) {
        goal = target_;
    }
    Vec2 direction = goal - at;
    if (direction.Length() < 0.05f * node)
        direction = {};
    else
        direction = direction.Normalized();
    if (waiting_) {
        ++framesWaited_;
        direction = {};
    }
    direction = Unstick(at, direction, node);
    auto* holder = platform::FindObjectOfType<game::PlayerHolder>();
    game::PushStick(*holder->Joystick, direction);
    holding_ = true;
}

Vec2 Autopilot::Unstick(Vec2 at, Vec2 direction, float node) {
    if (framesUnsticking_ > 0) {
        --framesUnsticking_;
        // Sideways and a little back: off the corner or the body that held the player.
        return (Vec2{-direction.y, direction.x} * unstickSide_ - direction * 0.3f).Normalized();
    }
    if (direction.Length() == 0 || Vec2::Distance(at, stuckAt_) > 0.5f * node) {
        stuckAt_ = at;
        framesStuck_ = 0;
        return direction;
    }
    if (++framesStuck_ < settings_.stuckFrames) return direction;
    framesStuck_ = 0;
    framesUnsticking_ = settings_.unstickFrames;
    unstickSide_ = -unstickSide_;
    framesSincePlan_ = settings_.replanFrames;  // and a fresh way once loose
    return direction;
}

void InstallAutopilot(platform::LoopSettings& loop, AutopilotSettings settings) {
    auto pilot = std::make_shared<Autopilot>(settings);
    auto before = loop.beforeFrame;
    loop.beforeFrame = [pilot, before](int frame) {
        if (before) before(frame);
        pilot->BeforeFrame();
    };
}

}  // namespace app
