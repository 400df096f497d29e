#pragma once
// The game's sound, called by name: `Audio::Play("coin")`. Sounds and loops are registered
// once at start-up (made by Synth); with no audio device every call still keeps its state, so
// a headless run or a test behaves as a quiet phone would.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Mixer;

class Audio {
public:
    /// Opens the audio device: SDL's default driver, or with `silent` its dummy one (headless
    /// runs: the same code path as a phone's speaker, heard by nobody), unless SDL_AUDIODRIVER
    /// names another ("disk" writes the samples to a file). False, with a log line, when there
    /// is none.
    static bool Open(bool silent = false);
    static void Close();
    static bool IsOpen();

    static void Register(std::string name, std::vector<float> samples, float gain = 1);
    static void RegisterMusic(std::string name, std::vector<float> loop, float gain = 1);
    static bool Has(std::string_view name);
    /// The samples a sound adds to the output, its gain applied; empty for an unknown name. Tests
    /// look for them in what the device was given.
    static std::vector<float> SamplesOf(std::string_view name);

    /// Plays the sound once (logs `sound` {name}); unknown names log a warning once.
    static void Play(std::string_view name);
    /// Loops the music of that name; the same name again leaves it playing on.
    static void PlayMusic(std::string_view name);
    static void StopMusic();
    /// The music now looping, or empty.
    static const std::string& currentMusic();

    static void SetEffectsOn(bool on);
    static void SetMusicOn(bool on);
    static bool effectsOn();
    static bool musicOn();
    /// `--mute`: nothing is heard, whatever the settings say.
    static void SetMuted(bool muted);

    /// The mixer behind it, for tests that pull samples without a device.
    static Mixer& TheMixer();
    /// Forgets every sound and setting (tests).
    static void Reset();
};

}  // namespace platform
