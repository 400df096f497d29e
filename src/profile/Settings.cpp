#include "profile/Settings.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/audio/Audio.h"
#include "platform/haptics/Haptics.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/FileWriter.h"
#include "platform/storage/SafeFile.h"
#include "platform/tools/EventLog.h"

namespace game {
namespace {

const char* SideName(StickSide s) {
    return s == StickSide::Right ? "right" : "left";
}

/// A key the file may leave out (the default stands); a present key of the wrong type is a
/// damaged file.
bool ReadFlag(const nlohmann::json& j, const char* key, bool& out, std::string* why) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_boolean()) {
        if (why) *why = std::string("\"") + key + "\" is not true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

}  // namespace

std::filesystem::path Settings::Path() {
    return platform::DataFolder::Path() / kFileName;
}

std::string Settings::ToJson() const {
    nlohmann::json j = {{"effects", effectsOn},
                        {"music", musicOn},
                        {"vibration", vibrationOn},
                        {"stick", SideName(stickSide)}};
    return j.dump(2) + "\n";
}

std::optional<Settings> Settings::FromJson(const std::string& text, std::string* why) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (why) *why = "not a JSON object";
        return std::nullopt;
    }
    Settings s;
    if (!ReadFlag(j, "effects", s.effectsOn, why) || !ReadFlag(j, "music", s.musicOn, why) ||
        !ReadFlag(j, "vibration", s.vibrationOn, why))
        return std::nullopt;
    if (auto it = j.find("stick"); it != j.end()) {
        if (*it == "left") {
            s.stickSide = StickSide::Left;
        } else if (*it == "right") {
            s.stickSide = StickSide::Right;
        } else {
            if (why) *why = "\"stick\" is neither \"left\" nor \"right\"";
            return std::nullopt;
        }
    }
    return s;
}

namespace {

void LogSettings(const Settings& s, bool ok) {
    platform::EventLog::Write("settings", {{"effects", s.effectsOn},
                                           {"music", s.musicOn},
                                           {"vibration", s.vibrationOn},
                                           {"stick", SideName(s.stickSide)},
                                           {"ok", ok}});
}

}  // namespace

bool Settings::Save() const {
    platform::FileWriter::FinishAny();  // a change still being written would land after this
    const std::string text = ToJson();
    const bool ok = platform::SafeFile::WriteAtomically(
        Path(), {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    LogSettings(*this, ok);
    return ok;
}

void Settings::SaveInBackground() const {
    const std::string text = ToJson();
    platform::FileWriter::Get().Write(Path(), std::vector<uint8_t>(text.begin(), text.end()),
                                      [settings = *this](bool ok) { LogSettings(settings, ok); });
}

Settings Settings::Load() {
    platform::FileWriter::FinishAny();  // read what the last change wrote
    const std::filesystem::path path = Path();
    std::error_code ec;
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found)
        return {};
    std::string why;
    if (auto bytes = platform::SafeFile::Read(path, kMaxFileBytes, &why)) {
        if (auto s = FromJson(std::string(bytes->begin(), bytes->end()), &why)) return *s;
    }
    // Keep the player's file for whoever can mend it; play on with the defaults.
    auto aside = platform::SafeFile::SetAside(path);
    platform::Log::Warn("the settings file " + path.string() + " cannot be read (" + why + "); " +
                        (aside ? "kept as " + aside->filename().string() : "left in place") +
                        ", using the default settings");
    Settings defaults;
    if (aside) defaults.Save();
    return defaults;
}

void Settings::Apply() const {
    platform::Audio::SetEffectsOn(effectsOn);
    platform::Audio::SetMusicOn(musicOn);
    platform::Haptics::SetEnabled(vibrationOn);
}

Settings& TheSettings() {
    static Settings settings;
    return settings;
}

void LoadSettings() {
    TheSettings() = Settings::Load();
    TheSettings().Apply();
}

void SettingsChanged() {
    TheSettings().SaveInBackground();
    TheSettings().Apply();
}

}  // namespace game
