#pragma once
// The game's sounds are made here, not loaded: short tones and noise bursts under simple
// envelopes, and music loops written as notes. Everything renders to mono float samples.
#include <string>
#include <vector>

namespace platform {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

/// One layer of a sound: a wave gliding from `startHz` to `endHz` over `seconds`, rising over
/// `attack` and fading out over the rest (exponentially, `decay` sharpening the fall).
struct Tone {
    Wave wave = Wave::Sine;
    float startHz = 440;
    float endHz = 440;
    float delay = 0;  ///< seconds after the sound starts
    float seconds = 0.2f;
    float attack = 0.005f;
    float decay = 4;  ///< 0 fades linearly; larger falls faster
    float volume = 0.5f;
};

struct SoundRecipe {
    std::vector<Tone> tones;
};

/// A note of a loop, in beats from the loop's start; MIDI note numbers (69 is A 440 Hz).
struct Note {
    float beat = 0;
    float beats = 1;
    int midi = 69;
};

struct MusicScore {
    float bpm = 100;
    float lengthBeats = 16;  ///< the loop's length; notes running past it wrap to the start
    struct Voice {
        Wave wave = Wave::Triangle;
        float volume = 0.2f;
        float attack = 0.01f;
        float release = 0.1f;
        std::vector<Note> notes;
    };
    std::vector<Voice> voices;
};

class Synth {
public:
    static constexpr int kSampleRate = 44100;

    static std::vector<float> Render(const SoundRecipe& recipe, int sampleRate = kSampleRate);
    /// A loop whose last sample leads straight back into its first: notes that run past the
    /// end are folded onto the start, so it repeats without a click.
    static std::vector<float> RenderLoop(const MusicScore& score, int sampleRate = kSampleRate);
    /// "sine", "square", "triangle", "saw", "noise"; false for anything else.
    static bool ParseWave(const std::string& name, Wave& wave);
};

}  // namespace platform
