#pragma once
#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/Template.h"

namespace game {

/// The hypnosis ability: three waves leave the character one after another, each flying
/// straight on where the character faced when it left.
class PlayerHypnotize : public platform::Component {
public:
    /// The wave; it carries a HypnotazingWave.
    platform::Template wawesTemplate;
    /// Seconds between waves (each wait lasts about a frame longer).
    float wawesInterval = 0.5f;

    static constexpr int kWaves = 3;

    /// Starts a new run of waves; each call starts its own.
    void Hypnotize();

private:
    platform::Routine WaveRoutine();
};

}  // namespace game
