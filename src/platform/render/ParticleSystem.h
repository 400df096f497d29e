#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/render/Renderer.h"

namespace platform {

/// A simple CPU particle emitter. Particles leave the object's position along its up axis,
/// spread evenly within ±`spread` degrees, and live in the world (they stay behind when the
/// emitter moves). They move in scaled time. With `collides`, a particle that meets a collider
/// on `collisionMask` is removed and every component of the emitter's object gets
/// OnParticleHit(the object hit), once per particle.
class ParticleSystem : public Renderer {
public:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0.1f;
    };

    // Emission.
    bool playOnEnable = true;
    bool looping = true;
    float duration = 1;       ///< seconds of one emission cycle
    float rateOverTime = 20;  ///< particles per second while playing
    int burstCount = 0;       ///< particles emitted at the start of each cycle
    int maxParticles = 300;
    // Each particle.
    float startLifetime = 1;  ///< seconds
    float startSpeed = 3;     ///< world units per second
    float startSize = 0.12f;  ///< world units across
    float endSizeFactor = 1;  ///< size at the end of life, times the start size
    float spread = 20;        ///< degrees either side of the up axis; 180 sprays all round
    float drag = 0;           ///< fraction of the speed lost per second
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    std::string sprite = "glow";
    // Collision with physics colliders.
    bool collides = false;
    uint32_t collisionMask = 0xFFFFFFFFu;

    void Play();
    /// Stops emitting; live particles play out (or vanish with `clear`).
    void Stop(bool clear = false);
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Colour of a particle at its age.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    void OnEnable() override;
    void Update() override;
    bool WorldBounds(Rect& out) const override;

private:
    void Simulate(float dt);
    void Spawn();
    std::vector<Particle> particles_;
    std::vector<Ref<SceneObject>> hits_;  // kept between frames only for its storage
    std::minstd_rand rng_{12345};
    bool playing_ = false;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
};

}  // namespace platform
