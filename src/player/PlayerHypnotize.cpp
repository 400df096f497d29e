/*
 * Sends out a series of kWaves waves from a routine, so the call returns while later waves are
 * still to come. Each wave starts from the character's position and rotation at that moment, not
 * from where the ability was used.
 */
#include "player/PlayerHypnotize.h"

#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/tools/EventLog.h"
#include "player/HypnotazingWave.h"
#include "scenes/WorldSound.h"

namespace game {

void PlayerHypnotize::Hypnotize() {
    platform::EventLog::Write("ability", {{"who", sceneObject().name}, {"kind", "hypnotize"}});
    PlayIfSeen("hypnotize", transform().position());
    StartRoutine(WaveRoutine());
}

platform::Routine PlayerHypnotize::WaveRoutine() {
    for (int wave = 0; wave < kWaves; ++wave) {
        float t = 0;
        if (wawesTemplate) {
            platform::Transform& self = transform();
            platform::SceneObject& w =
                platform::Instantiate(wawesTemplate, self.position(), self.rotationZ());
            // Lets the wave ignore its own emitter, which it may overlap from the start.
            if (auto* hw = w.GetComponent<HypnotazingWave>()) hw->parent = sceneObject();
        }
        while (t < wawesInterval) {
            t += platform::Time::deltaTime();
            co_await platform::NextFrame{};
        }
        // One more frame after the interval: at 0.25 s frames an interval of 0.5 takes two frames
        // in the loop plus this one. Even an interval of 0 keeps the waves a frame apart.
        co_await platform::NextFrame{};
    }
}

}  // namespace game
