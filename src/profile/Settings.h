#pragma once
// The player's settings: sound, music, vibration and the joystick's side. Their own small file
// in the data folder, apart from the save, whose format other writers share.
#include <filesystem>
#include <optional>
#include <string>

namespace game {

enum class StickSide { Left, Right };

struct Settings {
    /// Name of the file in the per-user data folder.
    static constexpr const char* kFileName = "settings.json";
    /// Larger files are not settings.
    static constexpr size_t kMaxFileBytes = 16 * 1024;

    bool effectsOn = true;
    bool musicOn = true;
    bool vibrationOn = true;
    StickSide stickSide = StickSide::Left;

    bool operator==(const Settings&) const = default;

    static std::filesystem::path Path();

    /// The settings in the file; defaults when there is none. A file that cannot be read is
    /// renamed aside (never deleted), logged, and the defaults are used and written.
    static Settings Load();
    /// Writes the file whole and atomically; a failed write (logged) keeps the old one.
    bool Save() const;
    /// The same write off the frame (the engine's FileWriter), for a change on the settings
    /// screen; its `settings` line follows once the file is on the disk.
    void SaveInBackground() const;

    /// The JSON text of the file, and back (nothing, with the reason, when it is not settings).
    std::string ToJson() const;
    static std::optional<Settings> FromJson(const std::string& text, std::string* why = nullptr);

    /// Switches the sound and the vibration to these settings.
    void Apply() const;
};

/// The settings in use for this run: loaded and applied at start, changed by the settings
/// screen. The joystick's side is read when a round's HUD is built.
Settings& TheSettings();
/// Load() into TheSettings(), then Apply().
void LoadSettings();
/// Saves (in the background) and applies TheSettings() after a change.
void SettingsChanged();

}  // namespace game
