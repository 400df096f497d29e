/*
 * Turns the sounds content file into registered audio: each entry is parsed into a recipe,
 * rendered by the synth and handed to the audio service under its key. Effects are lists of tones,
 * music loops are voices with notes, and both share one wave parser. Values are checked while
 * parsing, so a bad entry throws before it is rendered, though nothing here takes back the entries
 * registered before it.
 */
#include "content/SoundContent.h"

#include <string>

#include "platform/Content.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Synth.h"

namespace game {
namespace {

using Json = nlohmann::json;
using platform::ContentError;

platform::Wave WaveOf(const Json& node, const std::string& where) {
    platform::Wave wave;
    // The type is tested first, so a number or a list gets the message below and not the json
    // library's type error.
    if (!node.is_string() || !platform::Synth::ParseWave(node.get<std::string>(), wave))
        throw ContentError("sounds: key '" + where +
                           "/wave' must be sine, square, triangle, saw or noise");
    return wave;
}

platform::SoundRecipe SoundOf(const Json& node, const std::string& where) {
    platform::SoundRecipe recipe;
    // Counted by index because the index goes into the error key, such as "sounds/hit/tones/0". An
    // empty list gives a recipe with no tones.
    for (size_t i = 0; i < node.at("tones").size(); ++i) {
        const Json& t = node["tones"][i];
        const std::string key = where + "/tones/" + std::to_string(i);
        platform::Tone tone;
        tone.wave = WaveOf(t.at("wave"), key);
        // "hz" is a pair, start then end; a steady pitch repeats the number, as in [440, 440].
        tone.startHz = t.at("hz").at(0).get<float>();
        tone.endHz = t.at("hz").at(1).get<float>();
        tone.delay = t.value("delay", 0.f);
        tone.seconds = t.at("seconds").get<float>();
        tone.attack = t.value("attack", 0.004f);
        tone.decay = t.value("decay", 4.f);
        tone.volume = t.at("volume").get<float>();
        if (tone.seconds <= 0 || tone.startHz <= 0 || tone.endHz <= 0)
            throw ContentError("sounds: key '" + key + "' needs positive seconds and hz");
        recipe.tones.push_back(tone);
    }
    return recipe;
}

platform::MusicScore MusicOf(const Json& node, const std::string& where) {
    platform::MusicScore recipe;
    recipe.bpm = node.at("bpm").get<float>();
    recipe.lengthBeats = node.at("beats").get<float>();
    if (recipe.bpm <= 0 || recipe.lengthBeats <= 0)
        throw ContentError("sounds: key '" + where + "' needs positive bpm and beats");
    for (size_t i = 0; i < node.at("voices").size(); ++i) {
        const Json& v = node["voices"][i];
        platform::MusicScore::Voice voice;
        voice.wave = WaveOf(v.at("wave"), where + "/voices/" + std::to_string(i));
        voice.volume = v.at("volume").get<float>();
        voice.attack = v.value("attack", 0.01f);
        voice.release = v.value("release", 0.1f);
        // Each note is two numbers and then a whole number; a shorter one makes at() throw, which
        // LoadSounds turns into a ContentError.
        for (const Json& n : v.at("notes"))
            voice.notes.push_back({n.at(0).get<float>(), n.at(1).get<float>(), n.at(2).get<int>()});
        recipe.voices.push_back(std::move(voice));
    }
    return recipe;
}

}  // namespace

void LoadSounds() {
    auto file = platform::ContentFile::Load("sounds");
    const int rate = file.Get<int>("sampleRate");
    // The file cannot choose the rate: it has to agree with the synth's constant, and this is
    // settled before anything is rendered.
    if (rate != platform::Synth::kSampleRate)
        throw ContentError("sounds: key 'sampleRate' must be " +
                           std::to_string(platform::Synth::kSampleRate));
    // Missing keys and wrong types surface as json exceptions from at(), get() and value(); they
    // leave here as ContentError like the checks above.
    try {
        for (const auto& [name, node] : file.At("sounds").items())
            platform::Audio::Register(name,
                                      platform::Synth::Render(SoundOf(node, "sounds/" + name)),
                                      node.value("gain", 1.f));
        for (const auto& [name, node] : file.At("music").items())
            platform::Audio::RegisterMusic(
                name, platform::Synth::RenderLoop(MusicOf(node, "music/" + name)),
                node.value("gain", 1.f));
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(std::string("sounds: ") + e.what());
    }
}

}  // namespace game
