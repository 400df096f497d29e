#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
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
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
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
        scanned_ = false;  // a new level, or the same one revived: walls are looked at afresh
        chasing_ = false;
        return;
    }
    // The stick took the thumb off (a revive resets the controls): press again.
    if (holding_ && !stick->isHeld()) holding_ = false;
    auto* astar = platform::pathfinding::AstarPath::active();
    auto* grid = astar ? astar->FirstGridGraph() : nullptr;
    const float node = grid ? grid->nodeSize() : 1.0f;
    const Vec2 at = player->transform().position().xy();
    if (auto* body = player->GetComponent<platform::CircleCollider2D>())
        bodyRadius_ = body->radius() * std::abs(player->transform().localScale().x);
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

float PathLength(const std::vector<Vec2>& points) {
    float length = 0;
    for (size_t i = 1; i < points.size(); ++i) length += Vec2::Distance(points[i - 1], points[i]);
    return length;
}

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

/// Whether `p` lies inside the box of half-size `half` about `centre`, turned so that its x side
/// lies along `right`, grown by `grow` on every side.
bool InBox(Vec2 p, Vec2 centre, Vec2 right, Vec2 half, float grow) {
    const Vec2 d = p - centre;
    const Vec2 up{-right.y, right.x};
    return std::abs(Vec2::Dot(d, right)) <= half.x + grow &&
           std::abs(Vec2::Dot(d, up)) <= half.y + grow;
}

/// Adds the bit `value` to the nodes inside such a box.
void MarkBox(const GridGraph& grid, std::vector<std::uint8_t>& marks, Vec2 centre, Vec2 right,
             Vec2 half, float grow, std::uint8_t value) {
    const Vec2 up{-right.y, right.x};
    const Vec2 h{half.x + grow, half.y + grow};
    const Vec2 span{std::abs(right.x) * h.x + std::abs(up.x) * h.y,
                    std::abs(right.y) * h.x + std::abs(up.y) * h.y};
    const auto rect = grid.NodesInBox(centre - span, centre + span);
    for (int y = rect.yMin; y <= rect.yMax; ++y)
        for (int x = rect.xMin; x <= rect.xMax; ++x) {
            if (InBox(grid.NodePosition({x, y}), centre, right, half, grow))
                marks[static_cast<size_t>(y * grid.width() + x)] |= value;
        }
}

/// Distance from `p` to the box `b` (0 inside).
float BoxDistance(Vec2 p, const platform::Bounds& b) {
    const Vec2 d{std::max(std::abs(p.x - b.center.x) - b.extents().x, 0.0f),
                 std::max(std::abs(p.y - b.center.y) - b.extents().y, 0.0f)};
    return d.Length();
}

Vec2 Flat(platform::Vec3 v) {
    return {v.x, v.y};
}

// What lies on a node of the hazard grid, one bit each: a pressure plate under the player's
// body; the reach of a trap that a plate (anyone's foot) can spring; a running trap's reach;
// a plate inside the reach of the very trap it springs.
constexpr std::uint8_t kPlate = 1, kSpringable = 2, kRunning = 4, kDeadly = 8;
// The reach of a trap whose plate a bot stands by: sprung, as like as not, any moment.
constexpr std::uint8_t kBotByPlate = 16;
// What a step onto such a node costs on top of its length, in node sizes. A trap springs
// faster than a body can leave its reach, so its reach is worth a long way round; a plate a
// shorter one, since the traps it springs reach only their own wall's half of the way; its own
// trap's plate inside that reach any way round at all.
constexpr float kPlateCost = 4, kSpringableCost = 12, kDeadlyCost = 400;
// The reach of a trap a bot is about to spring blocks the way; only once waiting for the bot has
// gone on too long is it crossed, at this cost, as little as may be. A running trap is never.
constexpr float kBotByPlateCost = 60;
// World units kept between the body and a plate: the body follows its way only so closely.
constexpr float kPlateClearance = 0.12f;

/// The plate that springs `trap`: both hang from the same pivot.
const game::PressurePlate* PlateOf(const platform::Component& trap) {
    const platform::SceneObject* pivot = trap.sceneObject().parent();
    return pivot ? pivot->GetComponentInChildren<game::PressurePlate>() : nullptr;
}

}  // namespace

bool Autopilot::BotNear(const game::PressurePlate* plate) const {
    if (!plate) return false;
    auto* trigger = plate->GetComponent<platform::Collider2D>();
    if (!trigger || !trigger->isActiveAndEnabled()) return false;
    const auto box = trigger->bounds();
    for (const Vec2 bot : bots_)
        if (BoxDistance(bot, box) <= settings_.botPlateRange) return true;
    return false;
}

void Autopilot::ScanWalls(const GridGraph& grid, float bodyRadius) {
    // Half the game's node size: a corridor then has a line of nodes along each side wall, and
    // a trap reaches only the half of the corridor next to its own wall.
    const float node = 0.5f * grid.nodeSize();
    safe_.SetDimensions(2 * grid.width(), 2 * grid.depth(), node);
    safe_.diagonalMovement = grid.diagonalMovement;
    // Walls only: a trap out at this moment is marked afresh at every plan.
    std::uint32_t traps = 0;
    for (game::Saw* saw : platform::FindObjectsOfType<game::Saw>())
        traps |= 1u << (static_cast<unsigned>(saw->sceneObject().layer) % 32u);
    for (game::Spikes* spikes : platform::FindObjectsOfType<game::Spikes>())
        traps |= 1u << (static_cast<unsigned>(spikes->sceneObject().layer) % 32u);
    const std::uint32_t walls = grid.obstacleLayerMask & ~traps;
    // Each wall is laid on the grid grown by the body's clearance, once a level: one query of
    // the physics world, not one per node.
    const float clearance = bodyRadius + 0.02f;
    const int w = safe_.width();
    open_.assign(static_cast<size_t>(safe_.nodeCount()), 1);
    std::vector<platform::Collider2D*> found;
    const Vec2 corner = safe_.NodePosition({0, 0}) - Vec2{0.5f * node, 0.5f * node};
    const Vec2 size{static_cast<float>(w) * node, static_cast<float>(safe_.depth()) * node};
    platform::Physics2D::OverlapBoxAll(corner + size * 0.5f, size, found, walls);
    for (const platform::Collider2D* wall : found) {
        const auto box = wall->bounds();
        const Vec2 grow{clearance, clearance};
        const auto rect = safe_.NodesInBox(box.min() - grow, box.max() + grow);
        for (int y = rect.yMin; y <= rect.yMax; ++y)
            for (int x = rect.xMin; x <= rect.xMax; ++x)
                if (BoxDistance(safe_.NodePosition({x, y}), box) < clearance)
                    open_[static_cast<size_t>(y * w + x)] = 0;
    }
    walls_.SetDimensions(safe_.width(), safe_.depth(), node);
    walls_.diagonalMovement = safe_.diagonalMovement;
    walls_.SetWalkableWhere({0, 0, w - 1, safe_.depth() - 1},
                            [&](GridPoint p) { return open_[static_cast<size_t>(p.y * w + p.x)]; });
    guidedTo_.reset();
    way_.Forget();
    scannedFor_ = {grid.width(), grid.depth()};
}

void Autopilot::MarkBurst(const game::Saw& saw, Vec2 at, float radius, float grow,
                          std::uint8_t bit) {
    // It reaches only into the corridor cell beside the blade, as its probe finds it.
    const Vec2 probe = at + saw.transform().right();
    const auto* inside = platform::Physics2D::OverlapBox(probe, {1, 1}, saw.InsideTrapLayerMask);
    if (!inside) return;
    const auto box = inside->bounds();
    const auto rect = safe_.NodesInBox(box.min() - Vec2{grow, grow}, box.max() + Vec2{grow, grow});
    for (int y = rect.yMin; y <= rect.yMax; ++y)
        for (int x = rect.xMin; x <= rect.xMax; ++x) {
            const Vec2 p = safe_.NodePosition({x, y});
            if (BoxDistance(p, box) <= grow && Vec2::Distance(p, at) <= radius + grow)
                hazard_[static_cast<size_t>(y * safe_.width() + x)] |= bit;
        }
}

template <class InReach>
void Autopilot::MarkDeadly(const game::PressurePlate* plate, float bodyRadius, InReach&& inReach) {
    auto* trigger = plate ? plate->GetComponent<platform::Collider2D>() : nullptr;
    if (!trigger || !trigger->isActiveAndEnabled()) return;
    const auto box = trigger->bounds();
    const float grow = bodyRadius + kPlateClearance;
    const auto rect = safe_.NodesInBox(box.min() - Vec2{grow, grow}, box.max() + Vec2{grow, grow});
    for (int y = rect.yMin; y <= rect.yMax; ++y)
        for (int x = rect.xMin; x <= rect.xMax; ++x)
            if (inReach(safe_.NodePosition({x, y})))
                hazard_[static_cast<size_t>(y * safe_.width() + x)] |= kDeadly;
}

void Autopilot::MarkHazards(const GridGraph& grid, float bodyRadius) {
    if (!scanned_ || scannedFor_.x != grid.width() || scannedFor_.y != grid.depth()) {
        ScanWalls(grid, bodyRadius);
        scanned_ = true;
    }
    hazard_.assign(static_cast<size_t>(safe_.nodeCount()), 0);
    bots_.clear();
    for (game::Enemy* bot : platform::FindObjectsOfType<game::Enemy>())
        bots_.push_back(bot->transform().position().xy());
    // The body keeps this far from an armed trap's reach, and a little further from a moving one.
    const float armed = bodyRadius + settings_.trapMargin;
    const float moving = bodyRadius + settings_.runningMargin;
    for (game::Saw* saw : platform::FindObjectsOfType<game::Saw>()) {
        using Phase = game::Saw::Phase;
        if (saw->phase == Phase::Off) continue;
        const auto& tf = saw->transform();
        const Vec2 at = Flat(tf.position());
        const Vec2 right = tf.right(), up = tf.up();
        if (saw->phase == Phase::GoingBack) {
            const float r = saw->collider ? saw->collider->radius() : saw->normalSize;
            MarkBurst(*saw, at, r, moving, kRunning);
            continue;
        }
        // The blade's way: out of the wall, then down the corridor; what is left of it once it
        // runs.
        Vec2 from = at + right * saw->extendDist;
        if (saw->phase == Phase::ComingOut) from = Flat(saw->startPos) + right * saw->extendDist;
        Vec2 to = from - up * saw->dist;
        if (saw->phase == Phase::Running) {
            from = at;
            to = Flat(saw->startPos) - up * saw->dist;
        }
        const bool running = saw->phase != Phase::Waiting;
        const bool live = running || BotNear(PlateOf(*saw));
        const float grow = live ? moving : armed;
        const std::uint8_t bit = running ? kRunning : live ? kBotByPlate : kSpringable;
        MarkNear(safe_, hazard_, from, to, saw->normalSize + grow, bit);
        // Its plate lies in its first cell, where the blade comes out half a second later.
        const float firstCell = saw->normalSize + armed;
        MarkDeadly(PlateOf(*saw), bodyRadius,
                   [&](Vec2 p) { return SegmentDistance(p, from, from - up * 1.0f) <= firstCell; });
        // At the end of its run the blade's circle swells as it goes back into the wall.
        if (saw->extendTime > 0)
            MarkBurst(*saw, to, 2 * saw->extendDist / saw->extendTime, grow, bit);
    }
    for (game::Spikes* spikes : platform::FindObjectsOfType<game::Spikes>()) {
        if (spikes->phase == game::Spikes::Phase::NotSetUp) continue;
        // The box the spikes fill when out, out now or as soon as a foot finds their plate: a
        // bot beside the plate is as good as on it.
        const auto& tf = spikes->transform();
        const game::PressurePlate* plate = PlateOf(*spikes);
        const bool live = spikes->Activated || BotNear(plate);
        const Vec2 centre = Flat(spikes->startPos), half = spikes->normalSize * 0.5f;
        MarkBox(safe_, hazard_, centre, tf.right(), half, live ? moving : armed,
                spikes->Activated ? kRunning
                : live            ? kBotByPlate
                                  : kSpringable);
        MarkDeadly(plate, bodyRadius,
                   [&](Vec2 p) { return InBox(p, centre, tf.right(), half, armed); });
    }
    // A plate springs a trap on whoever crosses it: off the way where that costs little.
    for (game::PressurePlate* plate : platform::FindObjectsOfType<game::PressurePlate>()) {
        auto* trigger = plate->GetComponent<platform::Collider2D>();
        if (!trigger || !trigger->isActiveAndEnabled()) continue;
        const auto box = trigger->bounds();
        MarkBox(safe_, hazard_, box.center, {1, 0}, box.extents(), bodyRadius + kPlateClearance,
                kPlate);
    }
    const auto all = platform::pathfinding::GridRect{0, 0, safe_.width() - 1, safe_.depth() - 1};
    safe_.SetWalkableWhere(all, [&](GridPoint p) {
        const size_t i = static_cast<size_t>(p.y * safe_.width() + p.x);
        return open_[i] && (hazard_[i] & (kRunning | kBotByPlate)) == 0;
    });
    way_.SetCosts(safe_, [this](GridPoint q) {
        const std::uint8_t h = Hazard(q);
        return ((h & kPlate) ? kPlateCost : 0.0f) + ((h & kSpringable) ? kSpringableCost : 0.0f) +
               ((h & kDeadly) ? kDeadlyCost : 0.0f) + ((h & kBotByPlate) ? kBotByPlateCost : 0.0f);
    });
}

std::uint8_t Autopilot::Hazard(GridPoint p) const {
    return hazard_[static_cast<size_t>(p.y * safe_.width() + p.x)];
}

bool Autopilot::SearchAround(Vec2 from, Vec2 to, bool coin) {
    search_.Clear();
    // A goal in a running trap's reach is not moved beside it, as a search moves a blocked end:
    // a coin under a saw waits for the next plan.
    if (!safe_.IsOnGrid(to) || (coin && (Hazard(safe_.NodeAt(to)) & (kRunning | kBotByPlate))))
        return false;
    auto snap = [&](Vec2 p) -> std::optional<GridPoint> {
        if (safe_.IsOnGrid(p) && safe_.IsWalkable(safe_.NodeAt(p))) return safe_.NodeAt(p);
        return safe_.NearestWalkable(p, 4);
    };
    const auto start = snap(from), goal = snap(to);
    if (!start || !goal) return false;
    // A coin inside a trap's reach is left there.
    if (coin && (Hazard(*goal) & (kSpringable | kRunning | kBotByPlate))) return false;
    if (!way_.Find(safe_, *start, *goal, search_.nodes)) return false;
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

void Autopilot::Plan(Vec2 at) {
    auto* astar = platform::pathfinding::AstarPath::active();
    GridGraph* grid = astar ? astar->FirstGridGraph() : nullptr;
    if (!grid) return;
    astar->FlushGraphUpdates();
    PlanOn(*grid, at, bodyRadius_);
}

void Autopilot::PlanOn(const GridGraph& grid, Vec2 at, float bodyRadius) {
    bodyRadius_ = bodyRadius;
    const float node = grid.nodeSize();
    MarkHazards(grid, bodyRadius_);
    waiting_ = false;
    if (ChaseCoin(at, node)) return;
    auto* exit = platform::FindObjectOfType<game::Exit>();
    if (!exit) return;
    const Vec2 e = exit->sceneObject().transform().position().xy();
    if (walls_.IsOnGrid(e) && guidedTo_ != walls_.NodeAt(e)) {
        guidedTo_ = walls_.NodeAt(e);
        way_.Guide(walls_, *guidedTo_);
    }
    if (SearchAround(at, e, false)) {
        framesWaited_ = 0;
        Adopt(e);
        return;
    }
    // Only a trap stands in the way: wait clear of it (spikes are back in a second, a saw
    // through its corridor in seconds), and not for ever for a bot by a plate.
    const GridGraph& safe = safe_;
    const bool hereSafe = safe.IsOnGrid(at) && safe.IsWalkable(safe.NodeAt(at));
    if (!hereSafe) {
        // Inside its reach: back off to the nearest node clear of it first.
        if (auto clear = safe.NearestWalkable(at, 16);
            clear && SearchAround(at, safe.NodePosition(*clear), false)) {
            Adopt(safe.NodePosition(*clear));
            return;
        }
    }
    if (framesWaited_ < settings_.waitFrames) {
        waiting_ = true;
        path_.Clear();
        return;
    }
    // Waited long enough for a bot lingering by a plate: on past it, still round every plate
    // that would spring a trap on the player. A trap that runs is waited for still: it is
    // through in seconds.
    safe_.SetWalkableWhere({0, 0, safe_.width() - 1, safe_.depth() - 1}, [&](GridPoint p) {
        const size_t i = static_cast<size_t>(p.y * safe_.width() + p.x);
        return open_[i] != 0 && (hazard_[i] & kRunning) == 0;
    });
    if (SearchAround(at, e, false)) {
        Adopt(e);
        return;
    }
    waiting_ = true;
    path_.Clear();
}

std::vector<Vec2> Autopilot::WayOn(const GridGraph& grid, Vec2 from, Vec2 to, float bodyRadius) {
    MarkHazards(grid, bodyRadius);
    if (!SearchAround(from, to, false)) return {};
    return search_.vectorPath;
}

bool Autopilot::ChaseCoin(Vec2 at, float node) {
    const float reach = settings_.coinDetour * node;
    // The coin chosen before is kept while the way to it stays short: choosing afresh at every
    // plan would swing between a coin round a wall and the way on, and get neither.
    const auto given = [this](Vec2 c) {
        for (const Vec2 g : givenUp_)
            if (Vec2::Distance(g, c) < 0.01f) return true;
        return false;
    };
    std::vector<std::pair<float, Vec2>> near;
    bool chasedStillThere = false;
    for (game::Coin* coin : platform::FindObjectsOfType<game::Coin>()) {
        const Vec2 c = coin->sceneObject().transform().position().xy();
        if (chasing_ && Vec2::Distance(c, chased_) < 0.01f) chasedStillThere = true;
        const float d = Vec2::Distance(c, at);
        if (d < reach && !given(c)) near.push_back({d, c});
    }
    if (chasing_ && chasedStillThere) {
        if (SearchAround(at, chased_, true) && PathLength(search_.vectorPath) <= 3 * reach) {
            Adopt(chased_);
            return true;
        }
        givenUp_.push_back(chased_);
    }
    chasing_ = false;
    std::sort(near.begin(), near.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [d, c] : near) {
        if (given(c)) continue;
        if (SearchAround(at, c, true) && PathLength(search_.vectorPath) <= 2 * reach) {
            chasing_ = true;
            chased_ = c;
            Adopt(c);
            return true;
        }
        givenUp_.push_back(c);  // round a wall, or in a trap's reach: not worth it
        break;                  // one search for a coin a plan
    }
    return false;
}

void Autopilot::Adopt(Vec2 target) {
    target_ = target;
    std::swap(path_, search_);
    waypoint_ = path_.vectorPath.size() > 1 ? 1 : 0;
}

void Autopilot::Steer(const platform::SceneObject& player, float node) {
    const Vec2 at = player.transform().position().xy();
    // A trap sprung or come to rest changes the way at once, not at the next plan.
    // Only those near enough to matter before the next plan.
    std::uint64_t traps = 0;
    const float near = settings_.trapWatchRange;
    for (game::Spikes* spikes : platform::FindObjectsOfType<game::Spikes>())
        if (Vec2::Distance(Flat(spikes->startPos), at) < near)
            traps = traps * 31 + (spikes->Activated ? 2 : 1);
    for (game::Saw* saw : platform::FindObjectsOfType<game::Saw>())
        if (Vec2::Distance(Flat(saw->transform().position()), at) < near + saw->dist)
            traps = traps * 31 + static_cast<std::uint64_t>(saw->phase) + 1;
    const bool trapsMoved = traps != trapState_;
    trapState_ = traps;
    if (trapsMoved || (!path_.found && !waiting_) || ++framesSincePlan_ >= settings_.replanFrames ||
        (path_.found && waypoint_ >= path_.vectorPath.size())) {
        framesSincePlan_ = 0;
        Plan(at);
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
    // A thumb steers against the drift: the body slides on for half a unit once pushed, so
    // what it carries across the way (or at all, when holding still) is pushed back.
    if (auto* body = player.GetComponent<platform::Rigidbody2D>()) {
        const Vec2 v = body->velocity();
        const Vec2 drift = direction.Length() > 0 ? v - direction * Vec2::Dot(v, direction) : v;
        if (drift.Length() > 0.2f) {
            direction = direction - drift * settings_.driftCorrection;
            if (direction.Length() > 1) direction = direction.Normalized();
        }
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
    platform::AddBeforeFrame(loop, [pilot](int) { pilot->BeforeFrame(); });
}

}  // namespace app
