/*
 * Runs the zone as one routine: Setup starts a countdown that feeds the timer label, then the
 * shrink steps change the object's local scale one after another. running_ stays true throughout,
 * which keeps a second routine from scaling the same object. Bodies leaving the trigger are
 * handled whether or not the routine runs.
 */
#include "maze/RedSquare.h"

#include <algorithm>

#include "maze/RedSquareTimer.h"
#include "maze/TrapHit.h"
#include "platform/Time.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Collider2D.h"
#include "platform/tools/EventLog.h"
#include "player/PlayerDeath.h"
#include "player/PlayerHealth.h"

namespace game {

void RedSquare::Setup() {
    if (running_) return;
    running_ = true;
    setupFrame = platform::Time::frameCount();
    StartRoutine(CountdownAndShrink(StartingTime));
}

platform::Routine RedSquare::CountdownAndShrink(float time) {
    using platform::Time;
    float t = time;
    while (t > 0) {
        phaseLeft = t;
        if (_redSquareTimer) _redSquareTimer->SetTime(t);
        co_await platform::NextFrame{};
        t -= Time::deltaTime();
    }
    // Content keeps the lists equal; a shorter one still bounds the steps.
    const size_t steps = std::min(TimePerShrink.size(), ShrinkToSize.size());
    auto& tf = transform();
    for (size_t i = 0; i < steps; ++i) {
        step = static_cast<int>(i);
        const platform::Vec3 target = ShrinkToSize[i];
        const float duration = TimePerShrink[i];
        platform::EventLog::Write("zoneStep",
                                  {{"step", i}, {"scale", target.x}, {"seconds", duration}});
        platform::Audio::Play("zoneShrink");
        // The difference is taken once, so each step shrinks linearly: from scale 32 to 16 in 4
        // seconds, a frame of 0.5 seconds takes off 16 * 0.5 / 4 = 2.
        const platform::Vec3 d = tf.localScale() - target;
        for (float s = 0; s < duration;) {
            phaseLeft = duration - s;
            tf.SetLocalScale(tf.localScale() - d * (Time::deltaTime() / duration));
            co_await platform::NextFrame{};
            s += Time::deltaTime();
        }
        // Frame times rarely add up to the duration exactly, so the target is set outright. A
        // duration of 0 skips the loop, with its division, and jumps straight here.
        tf.SetLocalScale(target);
    }
    step = -1;
    phaseLeft = 0;
    running_ = false;
}

void RedSquare::OnTriggerEnd(platform::Collider2D& other) {
    platform::SceneObject& body = other.sceneObject();
    if (body.CompareTag("Enemy")) {
        if (auto* health = body.GetComponent<PlayerHealth>()) health->Damage(kTrapDamage);
    } else if (body.CompareTag("Player")) {
        // At once, invulnerable or not: there is no surviving outside the zone.
        if (auto* death = body.GetComponent<PlayerDeath>()) death->DeathImmediate();
    }
}

}  // namespace game
