/*
 * Adds the playing voices and the music loop into a block of mono samples, then bends the sum
 * under full scale. Play and SetMusic only set up state; Mix alone moves the positions, the fade
 * and the sample clock that Play measures by. Nothing here locks, so a caller on another thread
 * than Mix must do so.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

/// Leaves quiet signals alone and bends loud ones smoothly under full scale.
float SoftLimit(float x) {
    constexpr float kKnee = 0.8f;
    const float a = std::fabs(x);
    if (a <= kKnee) return x;
    // Value and slope both match the straight part at the knee. An input of 1.0 gives 0.8 + 0.2 *
    // tanh(1), about 0.95.
    const float bent = kKnee + (1 - kKnee) * std::tanh((a - kKnee) / (1 - kKnee));
    return x < 0 ? -bent : bent;
}

constexpr float kFadePerSample = 1.0f / 4410;  // music fades out over 0.1 s, never cut

}  // namespace

void Mixer::Play(Samples samples, float gain, int key) {
    if (!samples || samples->empty()) return;
    int copies = 0;
    for (const Voice& v : voices_)
        if (v.key == key) {
            // The clock moves only in Mix, so two plays between the same two blocks are 0 samples
            // apart and the second is dropped. With blocks of 1024, a repeat one block later is
            // dropped too (1024 < 1764), and two blocks later it passes.
            if (clock_ - v.startedAt < kRetriggerSamples) return;
            ++copies;
        }
    if (copies >= kMaxCopies) return;
    if (static_cast<int>(voices_.size()) >= kMaxVoices) voices_.erase(voices_.begin());  // oldest
    voices_.push_back({std::move(samples), 0, gain, key, clock_});
}

void Mixer::SetMusic(Samples loop, float gain) {
    if (!loop) {
        musicStopping_ = music_ != nullptr;
        return;
    }
    music_ = std::move(loop);
    musicPosition_ = 0;
    musicLoopGain_ = gain;
    musicFade_ = 1;
    musicStopping_ = false;
}

void Mixer::Mix(float* out, int frames) {
    std::fill(out, out + frames, 0.f);
    for (Voice& v : voices_) {
        const size_t n = std::min<size_t>(frames, v.samples->size() - v.position);
        const float g = v.gain * effectsGain_;
        for (size_t i = 0; i < n; ++i) out[i] += (*v.samples)[v.position + i] * g;
        v.position += n;
    }
    // Finished voices go at once, so Play counts only copies still sounding.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) { return v.position >= v.samples->size(); }),
                  voices_.end());
    if (music_) {
        const auto& loop = *music_;
        for (int i = 0; i < frames; ++i) {
            if (musicStopping_) musicFade_ = std::max(0.f, musicFade_ - kFadePerSample);
            out[i] += loop[musicPosition_] * musicLoopGain_ * musicGain_ * musicFade_;
            musicPosition_ = (musicPosition_ + 1) % loop.size();
        }
        // The loop is let go only once the fade reaches 0; until then musicPlaying stays true.
        if (musicStopping_ && musicFade_ <= 0) music_.reset();
    }
    for (int i = 0; i < frames; ++i) out[i] = SoftLimit(out[i]);
    clock_ += static_cast<uint64_t>(frames);
}

}  // namespace platform
