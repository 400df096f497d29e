#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/physics/Physics2D.h"

namespace platform {

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    rng_.seed(static_cast<uint32_t>(serial() * 2654435761u + 1));
    if (playOnEnable) Play();
}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Spawn() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    float angle = unit(rng_) * spread;
    Vec2 dir = mathf::Rotate(transform().up(), angle);
    Particle p;
    p.position = transform().position().xy();
    p.velocity = dir * startSpeed;
    p.lifetime = std::max(1e-3f, startLifetime);
    p.size = startSize;
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    if (playing_) {
        emitCarry_ += rateOverTime * dt;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= n;
        Emit(n);
        cycleTime_ += dt;
        if (cycleTime_ >= duration) {
            if (looping) {
                cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
                Emit(burstCount);
            } else {
                playing_ = false;
            }
        }
    }
    const float keep = std::max(0.f, 1 - drag * dt);
    hits_.clear();
    for (Particle& p : particles_) {
        p.age += dt;
        Vec2 step = p.velocity * dt;
        float length = step.Length();
        if (collides && length > 0) {
            RayHit hit = Physics2D::Raycast(p.position, step, length, collisionMask);
            if (hit && hit.hitObject) {
                hits_.push_back(hit.hitObject);
                p.position = hit.point;
                p.age = p.lifetime;  // spent on what it hit
                continue;
            }
        }
        p.position += step;
        p.velocity *= keep;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Told after the sweep, so a handler that stops or destroys the emitter cannot disturb it.
    for (const Ref<SceneObject>& other : hits_) {
        if (IsDying() || !other.alive()) continue;
        sceneObject().ForEachComponent([&](Component& c) { c.OnParticleHit(*other); });
    }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    auto mix = [&](float a, float b) { return a + (b - a) * t; };
    return {mix(startColor.r, endColor.r), mix(startColor.g, endColor.g),
            mix(startColor.b, endColor.b), mix(startColor.a, endColor.a)};
}

float ParticleSystem::SizeOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    return p.size * (1 + (endSizeFactor - 1) * t);
}

bool ParticleSystem::WorldBounds(Rect& out) const {
    if (particles_.empty()) return false;
    Vec2 lo = particles_[0].position, hi = lo;
    float pad = 0;
    for (const Particle& p : particles_) {
        lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
        hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
        pad = std::max(pad, SizeOf(p) / 2);
    }
    out = Rect::MinMax(lo - Vec2{pad, pad}, hi + Vec2{pad, pad});
    return true;
}

}  // namespace platform
