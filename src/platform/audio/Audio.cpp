/*
 * Keeps named sounds and music loops and passes them to one mixer, which SDL's audio thread drains
 * through a callback. Playing looks a name up in the maps, then changes the mixer under the device
 * lock; the on/off and mute switches reach it as gains of 0 or 1. With no device open the same
 * calls still update the state and the lock does nothing. A name has to be registered before it is
 * played.
 */
#include "platform/audio/Audio.h"

#include <SDL.h>

#include <map>
#include <memory>
#include <set>

#include "platform/Log.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/tools/EventLog.h"

namespace platform {
namespace {

struct Sound {
    Mixer::Samples samples;
    float gain = 1;
    int key = 0;
};

// Play and PlayMusic share `warned`, so a name unknown to both is reported once in all.
struct State {
    Mixer mixer;
    std::map<std::string, Sound, std::less<>> sounds;
    std::map<std::string, Sound, std::less<>> music;
    std::set<std::string, std::less<>> warned;
    std::string currentMusic;
    SDL_AudioDeviceID device = 0;
    bool effectsOn = true;
    bool musicOn = true;
    bool muted = false;
};

State& S() {
    static State state;
    return state;
}

/// Holds the device's lock while the game changes what the audio thread reads.
struct DeviceLock {
    // SDL does not run the callback while this lock is held; a device id of 0 means there is no
    // callback to hold off.
    DeviceLock() {
        if (S().device) SDL_LockAudioDevice(S().device);
    }
    ~DeviceLock() {
        if (S().device) SDL_UnlockAudioDevice(S().device);
    }
};

// Runs on the audio thread. With one channel a float is a whole frame, so 4096 bytes ask for 1024
// frames.
void Pull(void*, Uint8* stream, int bytes) {
    S().mixer.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

// Mute is combined here and not written into the two switches, so unmuting brings back the
// player's own settings. Music at gain 0 still advances in the mixer, so it comes back further
// along its loop.
void ApplyGains() {
    DeviceLock lock;
    S().mixer.SetEffectsGain(S().effectsOn && !S().muted ? 1.f : 0.f);
    S().mixer.SetMusicGain(S().musicOn && !S().muted ? 1.f : 0.f);
}

}  // namespace

bool Audio::Open(bool silent) {
    if (S().device) return true;
    // Has to come before the subsystem starts, which is when SDL picks its driver. The last 0
    // keeps a value already in the environment.
    if (silent) SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warn(std::string("no audio: ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = Synth::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;  // ~23 ms: short enough that a coin is heard with its frame
    want.callback = Pull;
    SDL_AudioSpec have{};
    // Allowing no changes makes SDL convert to the hardware's format itself, so Pull can count on
    // mono floats at the synth's rate.
    S().device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!S().device) {
        Log::Warn(std::string("no audio device: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens devices paused; the callback starts from here.
    SDL_PauseAudioDevice(S().device, 0);
    return true;
}

void Audio::Close() {
    if (!S().device) return;
    SDL_CloseAudioDevice(S().device);
    S().device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Audio::IsOpen() {
    return S().device != 0;
}

void Audio::Register(std::string name, std::vector<float> samples, float gain) {
    const int key = static_cast<int>(S().sounds.size()) + 1;
    // A voice already playing holds its own share of the old samples, so registering the name
    // again does not pull them from under it.
    S().sounds[std::move(name)] = {std::make_shared<const std::vector<float>>(std::move(samples)),
                                   gain, key};
}

void Audio::RegisterMusic(std::string name, std::vector<float> loop, float gain) {
    S().music[std::move(name)] = {std::make_shared<const std::vector<float>>(std::move(loop)), gain,
                                  0};
}

bool Audio::Has(std::string_view name) {
    return S().sounds.find(name) != S().sounds.end() || S().music.find(name) != S().music.end();
}

std::vector<float> Audio::SamplesOf(std::string_view name) {
    auto it = S().sounds.find(name);
    if (it == S().sounds.end()) return {};
    std::vector<float> out = *it->second.samples;
    for (float& v : out) v *= it->second.gain;
    return out;
}

void Audio::Play(std::string_view name) {
    auto it = S().sounds.find(name);
    if (it == S().sounds.end()) {
        if (S().warned.insert(std::string(name)).second)
            Log::Warn("no sound named '" + std::string(name) + "'");
        return;
    }
    // Checked after the lookup, so a misspelt name is reported even while sound is off.
    if (!S().effectsOn || S().muted) return;
    // Logged before the mixer decides, so the log also holds plays that it drops as too many or
    // too soon.
    EventLog::Write("sound", {{"name", name}});
    DeviceLock lock;
    S().mixer.Play(it->second.samples, it->second.gain, it->second.key);
}

void Audio::PlayMusic(std::string_view name) {
    if (S().currentMusic == name) return;
    auto it = S().music.find(name);
    if (it == S().music.end()) {
        if (S().warned.insert(std::string(name)).second)
            Log::Warn("no music named '" + std::string(name) + "'");
        return;
    }
    S().currentMusic = std::string(name);
    DeviceLock lock;
    S().mixer.SetMusic(it->second.samples, it->second.gain);
}

void Audio::StopMusic() {
    // Clearing the name lets PlayMusic start the same loop again, from its beginning.
    S().currentMusic.clear();
    DeviceLock lock;
    S().mixer.SetMusic(nullptr, 0);
}

const std::string& Audio::currentMusic() {
    return S().currentMusic;
}

void Audio::SetEffectsOn(bool on) {
    S().effectsOn = on;
    ApplyGains();
}

void Audio::SetMusicOn(bool on) {
    S().musicOn = on;
    ApplyGains();
}

bool Audio::effectsOn() {
    return S().effectsOn;
}
bool Audio::musicOn() {
    return S().musicOn;
}

void Audio::SetMuted(bool muted) {
    S().muted = muted;
    ApplyGains();
}

Mixer& Audio::TheMixer() {
    return S().mixer;
}

void Audio::Reset() {
    // The callback must have ended, and the device id been used, before the state holding both is
    // replaced.
    Close();
    S() = State{};
}

}  // namespace platform
