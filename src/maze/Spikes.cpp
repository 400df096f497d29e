/*
 * Drives wall spikes through a repeatable cycle. Setup measures the collider and hides everything;
 * until it has run, Extend does nothing. Cycle pushes the spikes out, holds them and pulls them
 * back, and after each move FitCollider trims both collider and picture to the part in front of
 * the wall line, measured from the startPos and normalSize that Setup recorded.
 */
#include "maze/Spikes.h"

#include <algorithm>
#include <cmath>

#include "maze/TrapHit.h"
#include "maze/TrapLog.h"
#include "platform/Time.h"
#include "platform/pathfinding/AstarPath.h"
#include "scenes/WorldSound.h"

namespace game {
namespace {

using platform::Vec2;
using platform::Vec3;

Vec3 Flat(Vec2 v) {
    return {v.x, v.y, 0};
}

}  // namespace

// Meant to run once, from the pushed-out position: a second call would record the emptied size and
// the pulled-back position as the reference.
void Spikes::Setup() {
    collider = GetComponent<platform::BoxCollider2D>();
    spriteView = GetComponent<platform::SpriteRenderer>();
    if (!collider) return;
    normalSize = collider->size();
    size = {0, 0};
    collider->SetSize(size);
    auto& tf = transform();
    startPos = tf.position();
    tf.SetPosition(startPos - Flat(tf.right()));
    if (spriteView) spriteView->SetEnabled(false);
    collider->SetEnabled(false);
    phase = Phase::Hidden;
}

// Activated covers a running cycle only, so the spikes can be triggered again once Cycle has
// cleared it.
void Spikes::Extend() {
    if (Activated || !collider) return;
    StartRoutine(Cycle());
}

void Spikes::FitCollider() {
    CutPicture();
    auto& tf = transform();
    const float scale = std::fabs(tf.lossyScale().x);
    if (scale <= 0) {
        collider->SetSize({0, 0});
        return;
    }
    // Along the spikes' own axis, in their local units, from the pushed-out position.
    const Vec3 p = tf.position();
    const Vec2 fromStart{p.x - startPos.x, p.y - startPos.y};
    const float d = Vec2::Dot(fromStart, tf.right()) / scale;
    const float wall = -normalSize.x / 2;
    // Cuts off the part behind the wall. With length 1, scale 1 and d = -0.6, the spikes span -1.1
    // to -0.1 and the wall is at -0.5, leaving 0.4 in front. At d = -1 nothing is left and the
    // collider is emptied.
    const float lo = std::max(d - size.x / 2, wall);
    const float hi = d + size.x / 2;
    if (hi <= lo || size.y <= 0) {
        collider->SetSize({0, 0});
        collider->SetOffset({0, 0});
        return;
    }
    collider->SetSize({hi - lo, size.y});
    // The offset is relative to the moved object, hence the minus d: in the same example the
    // visible middle is -0.3, and -0.3 + 0.6 = 0.3.
    collider->SetOffset({(lo + hi) / 2 - d, 0});
}

void Spikes::CutPicture() {
    if (!spriteView) return;
    const float width = spriteView->size.x;
    if (width <= 0) return;
    auto& tf = transform();
    const float scale = std::fabs(tf.lossyScale().x);
    if (scale <= 0) return;
    const Vec3 p = tf.position();
    const Vec2 fromStart{p.x - startPos.x, p.y - startPos.y};
    const float d = Vec2::Dot(fromStart, tf.right()) / scale;
    // What lies behind the wall line, the collider's back edge when pushed out, is not drawn.
    const float wall = -normalSize.x / 2;
    // The share of the width behind the wall: with width 1 and d = -0.6 it is -0.5 + 1.1 = 0.6,
    // matching the 0.4 left to the collider.
    spriteView->cropMin.x = std::clamp((wall - (d - width / 2)) / width, 0.f, 1.f);
}

void Spikes::UpdateGraph() const {
    if (auto* astar = platform::pathfinding::AstarPath::active())
        astar->UpdateGraphs(collider->bounds());
}

void Spikes::SetPhase(Phase p) {
    phase = p;
    LogTrapPhase(sceneObject(), "spike", PhaseName(p));
}

platform::Routine Spikes::Cycle() {
    using platform::Time;
    auto& tf = transform();
    size = normalSize;
    Activated = true;
    if (spriteView) spriteView->SetEnabled(true);
    collider->SetEnabled(true);
    FitCollider();
    float t = 0;

    SetPhase(Phase::PushingOut);
    PlayIfSeen("spikes", transform().position());
    while (t < extentionTime) {
        UpdateGraph();
        // Adds a share of one unit per frame, the distance Setup pulled back: a 0.1 second frame
        // of a 0.5 second push moves 0.2.
        tf.SetPosition(tf.position() + Flat(tf.right()) * (Time::deltaTime() / extentionTime));
        FitCollider();
        co_await platform::NextFrame{};
        t += Time::deltaTime();
    }

    SetPhase(Phase::Holding);
    t = 0;
    while (t < idleTime) {
        UpdateGraph();
        // Frame shares seldom sum to exactly one unit, so holding snaps to the recorded position
        // and removes the drift of the push.
        tf.SetPosition(startPos);
        FitCollider();
        co_await platform::NextFrame{};
        t += Time::deltaTime();
    }

    SetPhase(Phase::PullingBack);
    t = 0;
    while (t < returningTime) {
        // Halved every frame: the spikes stop reaching anything soon after they start back.
        size = size * 0.5f;
        tf.SetPosition(tf.position() - Flat(tf.right()) * (Time::deltaTime() / returningTime));
        FitCollider();
        UpdateGraph();
        co_await platform::NextFrame{};
        t += Time::deltaTime();
    }

    size = {0, 0};
    FitCollider();
    // Runs while the collider is still enabled but already emptied, because the update reads its
    // bounds.
    UpdateGraph();
    if (spriteView) spriteView->SetEnabled(false);
    collider->SetEnabled(false);
    Activated = false;
    SetPhase(Phase::Hidden);
}

void Spikes::OnTriggerStart(platform::Collider2D& other) {
    const Vec3 p3 = transform().position();
    const Vec2 position{p3.x, p3.y};
    if (NearestPointInsideArea(other.ClosestPoint(position), position, other, InsideTrapLayerMask))
        HitCharacter(other);
}

const char* Spikes::PhaseName(Phase p) {
    switch (p) {
        case Phase::NotSetUp:
            return "notSetUp";
        case Phase::Hidden:
            return "hidden";
        case Phase::PushingOut:
            return "pushingOut";
        case Phase::Holding:
            return "holding";
        case Phase::PullingBack:
            return "pullingBack";
    }
    return "?";
}

}  // namespace game
