/*
 * Moves a saw through a single run. Hide pulls it back and records the collider's radius, Trap
 * makes sure that has happened and starts Move, and Move restores the radius and takes the blade
 * through its phases, calling UpdateGraph after each frame's move. Trigger contacts go through an
 * area test before HitCharacter, so that walls shield a body.
 */
#include "maze/Saw.h"

#include "maze/TrapHit.h"
#include "maze/TrapLog.h"
#include "platform/Time.h"
#include "platform/pathfinding/AstarPath.h"
#include "scenes/WorldSound.h"

namespace game {
namespace {

platform::Vec3 Flat(platform::Vec2 v) {
    return {v.x, v.y, 0};
}

}  // namespace

void Saw::OnFirstUpdate() {
    if (!hidden_) Hide();
}

void Saw::Hide() {
    // The flag keeps this to one run. A second one would pull the saw back by another extendDist
    // and record the emptied radius as normalSize, leaving Move with nothing to restore.
    hidden_ = true;
    // The blade is wider than the wall it waits in: drawn, half of it would stick out.
    if (SawModel) SawModel->SetActive(false);
    auto& tf = transform();
    tf.SetPosition(tf.position() - Flat(tf.right()) * extendDist);
    if (collider) {
        normalSize = collider->radius();
        collider->SetRadius(0);
    }
}

void Saw::Trap() {
    if (used || !collider) return;
    if (!hidden_) Hide();
    StartRoutine(Move());
}

void Saw::Spin() {
    if (!SawModel) return;
    auto& model = SawModel->transform();
    platform::Vec3 angles = model.localEulerAngles();
    angles.z += Speed * platform::Time::deltaTime();
    model.SetLocalEulerAngles(angles);
}

// Reads the collider's bounds, so it must follow the position and radius changes of the frame;
// Trap has already ruled out a null collider.
void Saw::UpdateGraph() const {
    if (auto* astar = platform::pathfinding::AstarPath::active())
        astar->UpdateGraphs(collider->bounds());
}

void Saw::SetPhase(Phase p) {
    phase = p;
    LogTrapPhase(sceneObject(), "saw", PhaseName(p));
}

platform::Routine Saw::Move() {
    using platform::Time;
    auto& tf = transform();
    collider->SetRadius(normalSize);
    used = true;
    collider->SetEnabled(true);
    if (SawModel) SawModel->SetActive(true);
    startPos = tf.position();
    float t = 0;

    SetPhase(Phase::ComingOut);
    PlayIfSeen("saw", transform().position());
    while (t < extendTime) {
        Spin();
        // The position is worked out from startPos and t rather than added up, so rounding does
        // not build up: with the default values, t = 0.25 puts the saw 0.5 * 0.25 / 0.5 = 0.25
        // units out.
        tf.SetPosition(startPos + Flat(tf.right()) * (extendDist * t / extendTime));
        UpdateGraph();
        co_await platform::NextFrame{};
        t += Time::deltaTime();
    }
    tf.SetPosition(startPos + Flat(tf.right()) * extendDist);
    // The end of one phase becomes the base of the next, which is why it is first set exactly
    // instead of being left where the last frame stopped.
    startPos = tf.position();
    t = 0;

    SetPhase(Phase::Running);
    while (t < time) {
        Spin();
        tf.SetPosition(startPos - Flat(tf.up()) * (dist * t / time));
        UpdateGraph();
        co_await platform::NextFrame{};
        t += Time::deltaTime();
    }
    tf.SetPosition(startPos - Flat(tf.up()) * dist);
    startPos = tf.position();
    t = 0;

    SetPhase(Phase::GoingBack);
    while (t < extendTime) {
        Spin();
        tf.SetPosition(startPos - Flat(tf.right()) * (extendDist / 2 * t / extendTime));
        collider->SetRadius(2 * (extendDist - t) / extendTime);
        UpdateGraph();
        co_await platform::NextFrame{};
        t += Time::deltaTime();
    }

    collider->SetRadius(0);
    tf.SetPosition(startPos);
    // The last graph update needs the radius already at 0 and the object still active, since it
    // reads the collider's bounds.
    UpdateGraph();
    SetPhase(Phase::Off);
    sceneObject().SetActive(false);
}

void Saw::OnTriggerStart(platform::Collider2D& other) {
    const platform::Vec3 p3 = transform().position();
    const platform::Vec2 position{p3.x, p3.y};
    // The inside area one unit to the blade's side is the corridor's: a body whose nearest
    // point lies outside it is behind a wall.
    if (NearestPointInsideArea(position + transform().right(), position, other,
                               InsideTrapLayerMask))
        HitCharacter(other);
}

const char* Saw::PhaseName(Phase p) {
    switch (p) {
        case Phase::Waiting:
            return "waiting";
        case Phase::ComingOut:
            return "comingOut";
        case Phase::Running:
            return "running";
        case Phase::GoingBack:
            return "goingBack";
        case Phase::Off:
            return "off";
    }
    return "?";
}

}  // namespace game
