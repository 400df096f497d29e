/*
 * Computes sounds and music loops as sample buffers. Both renderers add enveloped waves into a
 * zeroed buffer: Render sizes it to the last tone's end, while RenderLoop fixes it to the score's
 * length and wraps what runs over. Sums are not limited here, so loud layers can pass 1. Noise
 * starts from a fixed seed in each call, so the same recipe gives the same samples.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {

constexpr double kTwoPi = 6.283185307179586;

/// One sample of `wave` at `phase` (in cycles); noise draws from its own repeatable sequence.
float WaveAt(Wave wave, double phase, uint32_t& noise) {
    // Only the fraction of the cycle counts, so callers may let the phase grow without wrapping
    // it.
    const double f = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(kTwoPi * f));
        case Wave::Square:
            return f < 0.5 ? 0.8f : -0.8f;  // squares sound louder: tamed
        case Wave::Triangle:
            // Climbs from -1 at the cycle's start to 1 at its middle, then back down.
            return static_cast<float>(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
        case Wave::Saw:
            return static_cast<float>(2 * f - 1) * 0.8f;
        case Wave::Noise:
            noise = noise * 1664525u + 1013904223u;
            // The top 24 bits fit a float exactly; dividing by 2^23 and taking 1 away gives -1 up
            // to just under 1.
            return static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
    }
    return 0;
}

/// The envelope of a tone `t` seconds in.
float Envelope(const Tone& tone, double t) {
    // An attack of 0 never gets here, so it cannot divide by zero.
    if (t < tone.attack) return static_cast<float>(t / tone.attack);
    // The floor keeps the division below valid when the attack fills the whole tone.
    const double rest = std::max(1e-4, static_cast<double>(tone.seconds - tone.attack));
    const double u = std::min(1.0, (t - tone.attack) / rest);
    // Exponential fall, pinned to reach exactly 0 at the end so nothing clicks off.
    const double fall = tone.decay > 0 ? std::exp(-tone.decay * u) : 1.0;
    // With a decay of 4, halfway down the fall this is exp(-2) * 0.5, about 0.07; with a decay of
    // 0 it is 0.5.
    return static_cast<float>(fall * (1 - u));
}

double MidiHz(int midi) {
    // Twelve notes double the frequency: 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace

std::vector<float> Synth::Render(const SoundRecipe& recipe, int rate) {
    double length = 0;
    for (const Tone& t : recipe.tones) length = std::max(length, double(t.delay) + t.seconds);
    std::vector<float> out(static_cast<size_t>(std::ceil(length * rate)), 0.f);
    uint32_t noise = 0x2545F491u;
    for (const Tone& tone : recipe.tones) {
        const size_t start = static_cast<size_t>(tone.delay * rate);
        const size_t count = static_cast<size_t>(tone.seconds * rate);
        double phase = 0;
        for (size_t i = 0; i < count && start + i < out.size(); ++i) {
            const double t = double(i) / rate;
            // Runs from 0 towards 1 over the tone. A glide from 400 to 1600 Hz passes 800 at 0.5;
            // `startHz` must not be 0, as the glide divides by it.
            const double u = tone.seconds > 0 ? t / tone.seconds : 0;
            // Exponential glide: pitch sweeps sound even to the ear.
            const double hz = tone.startHz * std::pow(double(tone.endHz) / tone.startHz, u);
            out[start + i] += tone.volume * Envelope(tone, t) * WaveAt(tone.wave, phase, noise);
            // The phase is summed step by step because the pitch changes; working it out from the
            // current pitch and time would bend the glide.
            phase += hz / rate;
        }
    }
    return out;
}

std::vector<float> Synth::RenderLoop(const MusicScore& recipe, int rate) {
    const double beat = 60.0 / recipe.bpm;
    // At 100 beats a minute a beat lasts 0.6 s, so 16 beats make 9.6 s, or 423360 samples at
    // 44100.
    const size_t length = static_cast<size_t>(std::llround(recipe.lengthBeats * beat * rate));
    // At least one sample, so the wrap below never takes a remainder by zero.
    std::vector<float> out(std::max<size_t>(length, 1), 0.f);
    uint32_t noise = 0x9E3779B9u;
    for (const auto& voice : recipe.voices)
        for (const Note& note : voice.notes) {
            const size_t start = static_cast<size_t>(std::llround(note.beat * beat * rate));
            const double seconds = note.beats * beat;
            const size_t count = static_cast<size_t>(seconds * rate);
            const double hz = MidiHz(note.midi);
            for (size_t i = 0; i < count; ++i) {
                const double t = double(i) / rate;
                float env = 1;
                if (t < voice.attack) env = static_cast<float>(t / voice.attack);
                if (seconds - t < voice.release)
                    env = std::min(env, static_cast<float>((seconds - t) / voice.release));
                // In a 16-beat loop, a two-beat note at beat 15 puts its second half on the loop's
                // first beat.
                out[(start + i) % out.size()] +=
                    voice.volume * env * WaveAt(voice.wave, hz * t, noise);
            }
        }
    return out;
}

// Matches the exact lower-case name; `wave` is left untouched on failure.
bool Synth::ParseWave(const std::string& name, Wave& wave) {
    static const std::pair<const char*, Wave> kNames[] = {{"sine", Wave::Sine},
                                                          {"square", Wave::Square},
                                                          {"triangle", Wave::Triangle},
                                                          {"saw", Wave::Saw},
                                                          {"noise", Wave::Noise}};
    for (auto& [n, w] : kNames)
        if (name == n) {
            wave = w;
            return true;
        }
    return false;
}

}  // namespace platform
