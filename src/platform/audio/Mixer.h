#pragma once
// Sums the sounds that play at one time and the music loop into one mono stream. No SDL here:
// the audio device pulls from it, and tests pull from it directly.
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Mixer {
public:
    using Samples = std::shared_ptr<const std::vector<float>>;

    static constexpr int kMaxVoices = 12;
    /// Copies of one sound allowed at once; a fourth coin in a burst is not heard.
    static constexpr int kMaxCopies = 3;
    /// A sound asked for again sooner than this after its last start is dropped: ten hits in
    /// one frame are one hit to the ear, and would otherwise add up to a clip.
    static constexpr int kRetriggerSamples = 44100 / 25;

    /// Starts `samples` at `gain`; `key` tells copies of one sound apart from other sounds.
    void Play(Samples samples, float gain, int key);
    /// Loops `loop` from its start (null: the music fades out).
    void SetMusic(Samples loop, float gain);
    void SetEffectsGain(float gain) { effectsGain_ = gain; }
    void SetMusicGain(float gain) { musicGain_ = gain; }

    /// Writes the next `frames` samples; never outside [-1, 1].
    void Mix(float* out, int frames);
    int activeVoices() const { return static_cast<int>(voices_.size()); }
    bool musicPlaying() const { return music_ != nullptr; }

private:
    struct Voice {
        Samples samples;
        size_t position = 0;
        float gain = 1;
        int key = 0;
        uint64_t startedAt = 0;
    };
    std::vector<Voice> voices_;
    Samples music_;
    size_t musicPosition_ = 0;
    float musicLoopGain_ = 1;
    float musicFade_ = 1;  // 1 playing; falling to 0 while stopping
    bool musicStopping_ = false;
    float effectsGain_ = 1;
    float musicGain_ = 1;
    uint64_t clock_ = 0;  // samples mixed so far
};

}  // namespace platform
