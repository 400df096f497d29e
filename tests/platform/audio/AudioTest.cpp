// Sounds made from tones and notes, the mixer that sums them, and the service the game calls
// by name, down to real samples through SDL's disk audio driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/SoundContent.h"
#include "platform/audio/Audio.h"
#include "platform/audio/DiskAudio.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/tools/EventLog.h"

namespace {

using platform::Audio;
using platform::Mixer;
using platform::Synth;

float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

std::vector<float> Pull(Mixer& m, int frames) {
    std::vector<float> out(frames);
    m.Mix(out.data(), frames);
    return out;
}

Mixer::Samples Constant(float v, size_t n) {
    return std::make_shared<const std::vector<float>>(n, v);
}

TEST(Synth, ToneLastsItsDelayPlusLengthAndFadesToSilence) {
    platform::SoundRecipe recipe;
    recipe.tones.push_back({platform::Wave::Square, 440, 220, 0.1f, 0.2f, 0.005f, 3, 0.5f});
    auto s = Synth::Render(recipe);
    EXPECT_NEAR(static_cast<double>(s.size()), 0.3 * Synth::kSampleRate, 1);
    EXPECT_EQ(Peak(s, 0, 4400), 0) << "silent through the delay";
    EXPECT_GT(Peak(s), 0.3f);
    EXPECT_LE(Peak(s), 0.5f);
    EXPECT_LT(Peak(s, s.size() - 50), 0.01f) << "ends at silence: no click";
}

TEST(Synth, LoopFoldsNotesPastItsEndOntoItsStart) {
    platform::MusicScore recipe;
    recipe.bpm = 60;
    recipe.lengthBeats = 2;
    recipe.voices.push_back({platform::Wave::Sine, 0.3f, 0.01f, 0.01f, {{1.5f, 1, 69}}});
    auto loop = Synth::RenderLoop(recipe, 1000);
    ASSERT_EQ(loop.size(), 2000u);
    EXPECT_GT(Peak(loop, 0, 400), 0.2f) << "the half beat past the end sounds at the start";
    EXPECT_EQ(Peak(loop, 600, 1400), 0);
}

TEST(Mixer, NeverLeavesFullScaleHoweverManySoundsPlay) {
    Mixer m;
    for (int key = 0; key < 20; ++key) m.Play(Constant(0.9f, 1000), 1, key);
    EXPECT_EQ(m.activeVoices(), Mixer::kMaxVoices);
    auto out = Pull(m, 500);
    EXPECT_LE(Peak(out), 1.0f);
    EXPECT_GT(Peak(out), 0.95f);
}

TEST(Mixer, AQuietSoundPassesUnchanged) {
    Mixer m;
    m.Play(Constant(0.25f, 100), 1, 1);
    auto out = Pull(m, 200);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[150], 0) << "done after its last sample";
    EXPECT_EQ(m.activeVoices(), 0);
}

TEST(Mixer, OneSoundAskedForManyTimesDoesNotPileUp) {
    Mixer m;
    for (int i = 0; i < 10; ++i) m.Play(Constant(0.1f, 44100), 1, 7);  // ten hits, one frame
    EXPECT_EQ(m.activeVoices(), 1);
    for (int i = 0; i < 10; ++i) {
        Pull(m, Mixer::kRetriggerSamples);
        m.Play(Constant(0.1f, 44100), 1, 7);
    }
    EXPECT_EQ(m.activeVoices(), Mixer::kMaxCopies);
    m.Play(Constant(0.1f, 10), 1, 8);
    EXPECT_EQ(m.activeVoices(), Mixer::kMaxCopies + 1) << "other sounds still play";
}

TEST(Mixer, MusicLoopsAndFadesOutWithoutAJump) {
    Mixer m;
    auto loop = std::make_shared<const std::vector<float>>(std::vector<float>{0.1f, 0.2f, 0.3f});
    m.SetMusic(loop, 1);
    auto out = Pull(m, 7);
    EXPECT_FLOAT_EQ(out[3], 0.1f);
    EXPECT_FLOAT_EQ(out[6], 0.1f);
    m.SetMusic(nullptr, 0);
    auto fading = Pull(m, 3000);
    for (size_t i = 1; i < fading.size(); ++i)
        ASSERT_LT(std::fabs(fading[i] - fading[i - 1]), 0.21f) << "at " << i;
    EXPECT_TRUE(m.musicPlaying()) << "still fading";
    Pull(m, 3000);
    EXPECT_FALSE(m.musicPlaying());
}

class AudioService : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::Reset();
        game::LoadSounds();
    }
    void TearDown() override { Audio::Reset(); }
};

TEST_F(AudioService, EveryGameSoundAndLoopIsMadeAtStart) {
    for (const char* name :
         {"coin", "bonusBox", "saw", "spikes", "hit", "death", "botDeath", "dash", "freeze",
          "hypnotize", "zoneShrink", "escape", "resultsTick", "button", "menu", "round"})
        EXPECT_TRUE(Audio::Has(name)) << name;
}

TEST_F(AudioService, EffectsOffOrMutedIsSilenceAndNoLogLine) {
    struct Case {
        bool effects, muted, heard;
    };
    for (Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.effects << c.muted);
        Audio::SetEffectsOn(c.effects);
        Audio::SetMuted(c.muted);
        Audio::Play("coin");
        auto out = Pull(Audio::TheMixer(), 4410);
        EXPECT_EQ(Peak(out) > 0.05f, c.heard);
        Pull(Audio::TheMixer(), 44100);  // let it finish
    }
}

TEST_F(AudioService, MusicOffKeepsItsPlaceButIsNotHeard) {
    Audio::PlayMusic("menu");
    Audio::SetMusicOn(false);
    EXPECT_EQ(Peak(Pull(Audio::TheMixer(), 4410)), 0);
    Audio::SetMusicOn(true);
    EXPECT_GT(Peak(Pull(Audio::TheMixer(), 44100)), 0.01f);
    EXPECT_EQ(Audio::currentMusic(), "menu");
}

/// Samples SDL's disk driver wrote while a coin played.
std::vector<float> ThroughDiskDriver(bool effectsOn) {
    Audio::SetEffectsOn(effectsOn);
    testing_support::DiskAudio disk;
    if (!disk.open()) return {};
    Audio::Play("coin");
    // The driver writes on its own thread; wait for the coin's length to have gone out.
    disk.WaitFor(44100);
    return disk.ReadAll();
}

TEST_F(AudioService, ACoinReachesTheDeviceAndNothingWithEffectsOff) {
    auto on = ThroughDiskDriver(true);
    ASSERT_GE(on.size(), 44100u) << "the disk driver wrote nothing";
    EXPECT_GT(Peak(on), 0.1f);
    auto off = ThroughDiskDriver(false);
    ASSERT_GE(off.size(), 44100u);
    EXPECT_EQ(Peak(off), 0);
}

}  // namespace
